/*
 * Turns messages into the active state of one panel object, which must be set because no method
 * tests it.
 */
#include "panel/panelSwitch.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace gunsim {

void panelSwitch::open() {
  panel->setActive(true);
}
void panelSwitch::close() {
  panel->setActive(false);
}
void panelSwitch::toggle() {
  // Asks the panel itself, so closing it some other way cannot upset the toggle.
  panel->setActive(!panel->activeSelf());
}

GUNSIM_REGISTER(panelSwitch) {
  c.field("panel", &panelSwitch::panel);
  c.message("open", &panelSwitch::open)
      .message("close", &panelSwitch::close)
      .message("toggle", &panelSwitch::toggle);
}

}  // namespace gunsim
