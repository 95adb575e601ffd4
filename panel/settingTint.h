// settingTint: shows whether a setting is on by tinting its button: white when on, gray when
// off. The setting is a static read by name ("_gameControl.ammo"); with `equals` set, the
// setting is on when the static has that value (the burst rates).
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
