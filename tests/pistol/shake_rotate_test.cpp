// [pistol] The gun tilt: a share of the remaining angle each frame, 5% in slow motion.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/_gameControl.h"
#include "pistol/shakeRotate.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

// Folds angles above 180 into negative ones, so 359.1 reads as -0.9 and a tilt to either side can
// be compared by its sign.
float tiltOf(Object& o) {
  float z = o.transform().rotation().eulerAngles().z;
  return z > 180 ? z - 360 : z;
}

TEST(GunTilt, CoversTheFactorOfTheRemainingAngleEachFrame) {
  Sim sim;
  Object& gun = sim.world().createObject("1(Clone)");
  gun.add<shakeRotate>();
  EXPECT_EQ(gun.tag(), "GUNS");
  // The first frame covers 0.4 * 5 = 2, the second 0.4 * 3 = 1.2 more, giving 3.2.
  shakeRotate::tilt(0.4f, 5);
  sim.frame();
  EXPECT_NEAR(tiltOf(gun), 2.0f, 1e-3);
  sim.frame();
  EXPECT_NEAR(tiltOf(gun), 3.2f, 1e-3);
  // With 1.8 left, slow motion covers 5% of it, 0.09, in place of 40%.
  _gameControl::slowmo = true;
  sim.frame();
  EXPECT_NEAR(tiltOf(gun), 3.2f + 0.05f * 1.8f, 1e-3);
}

TEST(GunTilt, TheCommandOutlivesTheGun) {
  Sim sim;
  // Commanded with no gun in the world; 0.3 of -3 gives the -0.9 expected below.
  shakeRotate::tilt(0.3f, -3);
  Object& first = sim.world().createObject("1(Clone)");
  first.add<shakeRotate>();
  sim.world().destroy(first);
  sim.frame();
  Object& next = sim.world().createObject("2(Clone)");
  next.add<shakeRotate>();
  sim.frame();
  EXPECT_NEAR(tiltOf(next), -0.9f, 1e-3) << "a new gun turns toward the last commanded tilt";
}

}  // namespace
}  // namespace gunsim
