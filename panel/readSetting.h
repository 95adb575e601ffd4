// A setting read by name, as the panel's content names them: a registered static
// ("_gameControl.ammo") or a field of the first live behaviour of a class
// ("guicontrol.FlashTurnedOn"). Empty when nothing bears the name.
#pragma once

#include <optional>
#include <string>

#include "engine/base/Value.h"

namespace gunsim {

class World;

std::optional<Value> readSetting(World& world, const std::string& setting);

}  // namespace gunsim
