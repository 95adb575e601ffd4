/*
 * Gives the ranges their shot effect and switch tint, and signals the classic flow through
 * thegame's statics alone.
 */
#include "range/RangeControls.h"

#include "classic/thegame.h"
#include "engine/components/SpriteRenderer.h"

namespace gunsim::range {

namespace {

constexpr float kKick = 0.1f;           // world units
constexpr float kFlashSeconds = 0.01f;  // scaled game time

}  // namespace

Routine kick(Ref<Object> hand, Ref<Object> flash) {
  hand->transform().translate({0, kKick, 0});
  show(*flash, true);
  co_await seconds(kFlashSeconds);
  show(*flash, false);
  // A relative step back, not a saved position, so other movement of the hand during the wait is
  // kept.
  hand->transform().translate({0, -kKick, 0});
}

void tintTiltSwitch(Object& button, bool tiltOn) {
  button.require<SpriteRenderer>("sprite renderer (the tilt switch)").color =
      tiltOn ? Color::gray() : Color::white();
}

void screenBuilt() {
  thegame::loaded = true;
}

void leaveForHolder() {
  thegame::loaded = false;
  thegame::menuInt = 3;
}

}  // namespace gunsim::range
