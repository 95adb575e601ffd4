#include "panel/settingTint.h"

#include <cmath>

#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace gunsim {

// A static of that name, else a field of the first live behaviour of that class.
static std::optional<Value> readSetting(World& world, const std::string& setting) {
  if (auto v = Registry::readStatic(setting)) return v;
  size_t dot = setting.find('.');
  if (dot == std::string::npos) return std::nullopt;
  Component* owner = world.findComponent(setting.substr(0, dot));
  const FieldBinding* field = owner ? owner->classInfo().field(setting.substr(dot + 1)) : nullptr;
  if (!field || !field->read) return std::nullopt;
  return field->read(*owner);
}

void settingTint::update() {
  std::optional<Value> v = readSetting(world(), setting);
  if (!v) throw GameError("no setting named " + setting);
  bool on = std::isnan(equals) ? v->asBool() : std::fabs(v->asNumber() - equals) < 1e-4;
  object().require<SpriteRenderer>("sprite").color = on ? Color::white() : Color::gray();
  // The caption says it too: yellow when on.
  if (object().childCount() > 0)
    if (auto* caption = object().child(size_t{0}).get<TextLabel>())
      caption->color = on ? Color::yellow() : Color{0.72f, 0.75f, 0.78f, 1};
}

GUNSIM_REGISTER(settingTint) {
  c.field("setting", &settingTint::setting).field("equals", &settingTint::equals);
}

}  // namespace gunsim
