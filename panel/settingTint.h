// settingTint: shows whether a setting is on: its button white and its caption yellow when on,
// the button gray when off. The setting is read by name: a static ("_gameControl.ammo") or a
// field of the first live behaviour of a class ("guicontrol.FlashTurnedOn"); with `equals` set,
// the setting is on when it has that value (the burst rates, the flashlight option).
//
// Fields: setting, equals.
#pragma once

#include <limits>
#include <string>

#include "engine/core/Component.h"

namespace gunsim {

class settingTint : public Behaviour {
 public:
  std::string setting;
  float equals = std::numeric_limits<float>::quiet_NaN();

  void update() override;
};

}  // namespace gunsim
