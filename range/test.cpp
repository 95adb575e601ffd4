/*
 * Notes the local position at creation and each frame sets it to that start plus a fresh offset,
 * so errors do not add up.
 */
#include "range/test.h"

#include <cmath>

#include "engine/base/Error.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace gunsim {

void test::onCreate() {
  startPos = object().transform().localPosition();
}

void test::update() {
  const double t = world().time().timeSinceSceneLoad();
  // The sine takes radians: with amplitude 10 and period 5 the lift peaks at 10 after about 7.9 s
  // and repeats after about 31.4 s.
  const float lift = amplitude * static_cast<float>(std::sin(t / period));
  object().transform().setLocalPosition(startPos + Vec3{0, lift, 0});
}

GUNSIM_REGISTER(test) {
  c.field("amplitude", &test::amplitude);
  // A period of 0 would put the object at no number at all.
  c.custom("period", "float, not 0", [](test& t, const Value& v, FieldContext&) {
    const double period = v.asNumber();
    if (period == 0 || !std::isfinite(period))
      throw ContentError("period must be a number other than 0", v.line());
    t.period = static_cast<float>(period);
  });
}

}  // namespace gunsim
