#include "pistol/shakeRotate.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/_gameControl.h"

namespace gunsim {

void shakeRotate::onCreate() {
  object().setTag("GUNS");
}

// Not scaled by frame time: the gun settles faster at higher frame rates, as it always has.
void shakeRotate::update() {
  Quat target = Quat::axisAngle({0, 0, 1}, static_cast<float>(rotate));
  float factor = _gameControl::slowmo ? 0.05f : rotateFloat;
  Transform& t = object().transform();
  t.setRotation(slerp(t.rotation(), target, factor));
}

Routine shakeRotate::dryShake(float holdSeconds, float settleFactor) {
  tilt(0.15f, 1);
  co_await seconds(holdSeconds);
  tilt(settleFactor, 0);
}

GUNSIM_REGISTER(shakeRotate) {
  c.statik("rotate", &shakeRotate::rotate).statik("rotateFloat", &shakeRotate::rotateFloat);
}

}  // namespace gunsim
