#include "revolver/count.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/_gameControl.h"
#include "panel/guicontrol.h"
#include "pistol/Control.h"
#include "revolver/guncontrol.h"

namespace gunsim {

void count::onCreate() {
  txt = &object().require<TextLabel>("text");
}

// The classic flow has no control panel and shows only revolvers.
void count::update() {
  if (_gameControl::revoBool || !guicontrol::Instance) {
    txt->setText(std::to_string(guncontrol::brojac) + "/" +
                 std::to_string(guncontrol::bulletnumber));
  } else if (Control::GuiNum < 2) {
    txt->setText("");
  } else {
    txt->setText(std::to_string(Control::brojmetkova) + "/" + std::to_string(Control::GuiNum));
  }
}

// After the revolver's dispatch, so the text shows this frame's count.
GUNSIM_REGISTER(count) {
  c.order(50);
}

}  // namespace gunsim
