#include "pistol/Control.h"

#include "engine/content/Registry.h"

namespace gunsim {

GUNSIM_REGISTER(Control) {
  c.statik("brojmetkova", &Control::brojmetkova)
      .statik("GuiNum", &Control::GuiNum)
      .statik("repetirOn", &Control::repetirOn)
      .statik("kocnicaOn", &Control::kocnicaOn)
      .statik("okidacOn", &Control::okidacOn)
      .statik("dugmeOn", &Control::dugmeOn)
      .statik("firstRecoil", &Control::firstRecoil)
      .statik("stuck", &Control::stuck)
      .statik("rafalFloat", &Control::rafalFloat)
      .statik("mirotrig", &Control::mirotrig);
}

}  // namespace gunsim
