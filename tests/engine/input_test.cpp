// [engine] Input edges and touch phases, readings that are not numbers, the random source,
// scene time.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/base/Random.h"
#include "engine/input/Input.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

TEST(Input, PointerEdgesLastOneFrame) {
  Input in;
  in.setPointer({10, 20}, true);
  EXPECT_TRUE(in.pointerWentDown());
  EXPECT_TRUE(in.pointerHeld());
  in.endFrame();
  EXPECT_FALSE(in.pointerWentDown());
  EXPECT_TRUE(in.pointerHeld());
  in.setPointerDown(false);
  EXPECT_TRUE(in.pointerWentUp());
  in.endFrame();
  EXPECT_FALSE(in.pointerWentUp());
}

// A tap quicker than a frame: the frame sees the press, the next one the release.
TEST(Input, APressAndReleaseWithinOneFrameAreBothSeen) {
  Input in;
  in.setPointer({5, 5}, true);
  in.setPointer({5, 5}, false);
  in.touchDown(0, {5, 5});
  in.touchUp(0);
  EXPECT_TRUE(in.pointerWentDown());
  EXPECT_FALSE(in.pointerWentUp());
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  in.endFrame();
  EXPECT_TRUE(in.pointerWentUp());
  EXPECT_FALSE(in.pointerHeld());
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
  in.endFrame();
  EXPECT_FALSE(in.pointerWentUp());
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, TouchesGoThroughTheirPhases) {
  Input in;
  in.touchDown(3, {0, 0});
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  in.endFrame();
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
  in.touchMove(3, {5, 2});
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(in.touches()[0].delta, (Vec2{5, 2}));
  in.endFrame();
  in.touchUp(3);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
  in.endFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, TheBackKeyIsAnEdge) {
  Sim sim;
  sim.world().input().pressBack();
  EXPECT_TRUE(sim.world().input().backKeyWentDown());
  sim.frame();
  EXPECT_FALSE(sim.world().input().backKeyWentDown());
}

// An open panel takes the back key, so what reads it after does not go back a screen as well.
TEST(Input, TheBackKeyTakenByOneReaderIsGoneForTheOthers) {
  Input in;
  EXPECT_FALSE(in.takeBackKey());
  in.pressBack();
  EXPECT_TRUE(in.takeBackKey());
  EXPECT_FALSE(in.backKeyWentDown());
  EXPECT_FALSE(in.takeBackKey());
}

// A driver may send a reading that is not a number: that axis reads as level. A stick reads
// within its throw.
TEST(Input, ReadingsThatAreNotFiniteAreTakenAsZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Input in;
  in.setAcceleration({nan, 0.5f, -inf});
  EXPECT_EQ(in.acceleration(), (Vec3{0, 0.5f, 0}));
  in.setStick({inf, nan});
  EXPECT_EQ(in.stick(), (Vec2{0, 0}));
  in.setStick({1.5f, -0.25f});
  EXPECT_EQ(in.stick(), (Vec2{1, -0.25f}));
}

TEST(Random, TheSameSeedGivesTheSameSequenceAndBoundsHold) {
  Random::seed(42);
  std::vector<int> a;
  for (int i = 0; i < 20; ++i) a.push_back(Random::rangeInclusive(1, 13));
  Random::seed(42);
  std::vector<int> b;
  for (int i = 0; i < 20; ++i) b.push_back(Random::rangeInclusive(1, 13));
  EXPECT_EQ(a, b);
  std::set<int> inclusive, exclusive;
  for (int i = 0; i < 2000; ++i) {
    inclusive.insert(Random::rangeInclusive(1, 13));
    exclusive.insert(Random::range(0, 3));
    float f = Random::range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(inclusive, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_EQ(exclusive, (std::set<int>{0, 1, 2}));
}

TEST(Time, SceneTimeRestartsWithEachSceneAndScalingStretchesIt) {
  Sim sim(1, 0.1f);
  sim.assets().addScene({"A", 0, {ObjectSpec::named("a")}, {}, {}});
  sim.frames(5);
  sim.world().loadScene("A");
  sim.frame();
  EXPECT_NEAR(sim.world().time().timeSinceSceneLoad(), 0, 1e-6);
  sim.world().setTimeScale(0.5f);
  sim.frames(4);
  EXPECT_NEAR(sim.world().time().timeSinceSceneLoad(), 0.2, 1e-6);
  EXPECT_NEAR(sim.world().time().unscaledTime, 1.0, 1e-6);
  EXPECT_EQ(sim.world().time().frameCount, 10);
}

}  // namespace
}  // namespace gunsim
