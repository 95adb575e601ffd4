#include "range/positionSR.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "range/RangeControls.h"
#include "range/VirtualJoystickRegion.h"

namespace gunsim {

namespace {

constexpr float kSlow = 50;  // a full push or a tilt of 1 g moves 1/50 a frame
constexpr float kHold = 2;   // where the range is held before each move, either way

// A NaN would pass through the clamp in Gyro and stay in the range's position for good.
float numberOrZero(float v) {
  return std::isnan(v) ? 0.0f : v;
}

}  // namespace

// The joystick aims first.
void positionSR::onCreate() {
  startControls(false);
}

void positionSR::update() {
  Gyro();
  press();
  if (world().input().pointerWentUp()) zoomStop();
}

// The hold comes before the move, so the range may stand one frame's move past it.
void positionSR::Gyro() {
  if (Acc) {
    const Vec3 g = world().input().acceleration();
    XxTemp = g.x / -kSlow;
    YYTemp = g.y / kSlow;
  } else {
    // A push fully right, x = 1, gives 1 / -50 = -0.02: the range slides left, so the aim travels
    // right across it.
    XxTemp = numberOrZero(VirtualJoystickRegion::x / -kSlow);
    YYTemp = numberOrZero(VirtualJoystickRegion::y / kSlow);
  }
  Transform& range = shootingRange->transform();
  const Vec3 p = range.position();
  // The old position is clamped, not the sum: from x = 2 a move of 0.02 gives 2.02, and the next
  // frame starts from 2 again, so the overshoot never builds up.
  range.setPosition(
      {std::clamp(p.x, -kHold, kHold) + XxTemp, std::clamp(p.y, -kHold, kHold) + YYTemp, p.z});
}

// Every button whose name the pick bears acts.
void positionSR::press() {
  Input& in = world().input();
  if (!in.pointerWentDown()) return;
  Object* hit = world().pick(in.pointerPosition());
  if (!hit) return;
  const std::string& name = hit->name();
  if (name == inputAcc->name()) switchTilt();
  pressControls(name);
}

GUNSIM_REGISTER(positionSR) {
  positionSR::registerControls(c);
  c.field("XxTemp", &positionSR::XxTemp).field("YYTemp", &positionSR::YYTemp);
  c.statik("firestart", &positionSR::firestart);
}

}  // namespace gunsim
