#include "panel/settingTint.h"

#include <cmath>

#include "engine/components/SpriteRenderer.h"
#include "engine/content/Registry.h"
#include "engine/core/Object.h"

namespace gunsim {

void settingTint::update() {
  std::optional<Value> v = Registry::readStatic(setting);
  if (!v) throw GameError("no setting named " + setting);
  bool on = std::isnan(equals) ? v->asBool() : std::fabs(v->asNumber() - equals) < 1e-4;
  object().require<SpriteRenderer>("sprite").color = on ? Color::white() : Color::gray();
}

GUNSIM_REGISTER(settingTint) {
  c.field("setting", &settingTint::setting).field("equals", &settingTint::equals);
}

}  // namespace gunsim
