/*
 * Reads the setting afresh each frame, so a change made anywhere shows without a message.
 */
#include "panel/settingTint.h"

#include <cmath>

#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "panel/readSetting.h"

namespace gunsim {

void settingTint::update() {
  std::optional<Value> v = readSetting(world(), setting);
  if (!v) throw GameError("no setting named " + setting);
  // NaN, the default, means no value to match, which leaves 0 usable: with equals 0, a setting of
  // 0 is on and 1 is off.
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
