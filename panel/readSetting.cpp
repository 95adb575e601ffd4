/*
 * Tries the whole name as a registered static first, so a static wins over a component field of
 * the same name.
 */
#include "panel/readSetting.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace gunsim {

std::optional<Value> readSetting(World& world, const std::string& setting) {
  if (auto v = Registry::readStatic(setting)) return v;
  size_t dot = setting.find('.');
  if (dot == std::string::npos) return std::nullopt;
  Component* owner = world.findComponent(setting.substr(0, dot));
  const FieldBinding* field = owner ? owner->classInfo().field(setting.substr(dot + 1)) : nullptr;
  // A field bound without a reader counts as absent.
  if (!field || !field->read) return std::nullopt;
  return field->read(*owner);
}

}  // namespace gunsim
