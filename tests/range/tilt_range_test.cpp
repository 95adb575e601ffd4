// [range] The tilt range on its real scene: the tilt setting where the range stands, the eight
// step arrows and their bounds, the ball, the zoom, the shot's kick and flash, a hole per shot.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/components/Animator.h"
#include "engine/components/SpriteRenderer.h"
#include "range/positionSc.h"
#include "tests/range/RangeSim.h"
#include "tests/support/CaseNames.h"

namespace gunsim {
namespace {

using test::TiltRangeSim;

positionSc& aim(Sim& sim) {
  return *static_cast<positionSc*>(sim.world().findComponent("positionSc"));
}

// Tilt aiming off, as a press of the tilt switch leaves it, with the range at the centre.
void switchTiltOff(TiltRangeSim& sim) {
  sim.tap("tiltBtn");
  sim.placeRange({0, 0, 0});
}

TEST(TiltRange, TheTiltSetsWhereTheRangeStandsGoingHalfwayThereEachFrame) {
  TiltRangeSim sim;
  const float speed = aim(sim).speed;
  sim.placeRange({0, 0, 1});
  sim.tilt({0.4f, -0.2f, -0.9f});
  const Vec3 target{0.4f * speed, -0.2f * speed, 0};
  sim.frame();
  EXPECT_NEAR(sim.range().x, target.x / 2, 1e-5f);
  EXPECT_NEAR(sim.range().y, target.y / 2, 1e-5f);
  EXPECT_NEAR(sim.range().z, 0.5f, 1e-5f) << "z is pulled to 0 as well";
  sim.frame();
  EXPECT_NEAR(sim.range().x, target.x * 0.75f, 1e-5f);
  sim.frames(30);
  EXPECT_NEAR(sim.range().x, target.x, 1e-4f);
  EXPECT_NEAR(sim.range().y, target.y, 1e-4f);
  sim.tilt({3, 0, 0});
  sim.frames(30);
  EXPECT_NEAR(sim.range().x, 3 * speed, 1e-3f) << "there is no bound on the tilt";
}

// Every frame halves the distance to the tilt target again, and the step adds 0.02: the range
// settles 0.04 past the target. With the tilt switched off the same button walks it away.
TEST(TiltRange, WithTheTiltOnAHeldArrowMovesTheRangeOnlyAFewHundredths) {
  TiltRangeSim sim;
  sim.press("right");
  sim.frames(40);
  EXPECT_NEAR(sim.range().x, -0.04f, 1e-4f);
  sim.release();
  switchTiltOff(sim);
  sim.press("right");
  sim.frames(40);
  EXPECT_NEAR(sim.range().x, -0.02f * 41, 1e-3f);
}

struct StepCase {
  const char* arrow;
  float dx, dy;  // the range's move a frame
  const char* ball;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.arrow;
}

class TiltRangeStep : public ::testing::TestWithParam<StepCase> {};

// Each arrow moves the range against the way it points, so the aim goes the arrow's way, and
// the ball rolls that way until the release.
TEST_P(TiltRangeStep, AnArrowMovesTheRangeWhileHeldAndTheBallShowsIt) {
  const StepCase& c = GetParam();
  TiltRangeSim sim;
  switchTiltOff(sim);
  sim.clearRecords();
  sim.press(c.arrow);
  sim.frames(9);
  EXPECT_NEAR(sim.range().x, c.dx * 10, 1e-4f);
  EXPECT_NEAR(sim.range().y, c.dy * 10, 1e-4f);
  sim.release();
  const Vec3 stopped = sim.range();
  sim.frames(5);
  EXPECT_EQ(sim.range(), stopped) << "the release stops it where it is";
  EXPECT_EQ(sim.statesPlayed("Controls/BottomLeft/pad/ball"),
            (std::vector<std::string>{c.ball, "lopta"}));
}

INSTANTIATE_TEST_SUITE_P(Range, TiltRangeStep,
                         ::testing::Values(StepCase{"down", 0, 0.02f, "loptayminus"},
                                           StepCase{"up", 0, -0.02f, "loptayplus"},
                                           StepCase{"left", 0.02f, 0, "loptazminus"},
                                           StepCase{"right", -0.02f, 0, "loptazplus"},
                                           StepCase{"upRight", -0.02f, -0.02f, "xxdesno"},
                                           StepCase{"upLeft", 0.02f, -0.02f, "xxlevo"},
                                           StepCase{"downLeft", 0.02f, 0.02f, "yylevo"},
                                           StepCase{"downRight", -0.02f, 0.02f, "yydesno"}),
                         [](const auto& info) { return test::caseName(info.param.arrow); });

TEST(TiltRange, AnArrowStopsAtItsBoundsWhichAreWiderUpThanDown) {
  TiltRangeSim sim;
  switchTiltOff(sim);
  sim.press("down");  // the range goes up to 1.9
  sim.frames(200);
  EXPECT_GE(sim.range().y, 1.9f);
  EXPECT_LT(sim.range().y, 1.9f + 0.021f);
  EXPECT_EQ(aim(sim).runningRoutines("xplus"), 0) << "it ends once it finds its bound";
  EXPECT_NEAR(aim(sim).y, sim.range().y, 1e-5f) << "the readout of the last look";
  sim.release();
  sim.press("up");  // and down to -1.2
  sim.frames(300);
  EXPECT_LE(sim.range().y, -1.2f);
  EXPECT_GT(sim.range().y, -1.2f - 0.021f);
}

// Pressed past its bound an arrow moves nothing; the ball still shows it until the release.
TEST(TiltRange, AnArrowPressedPastItsBoundMovesNothing) {
  TiltRangeSim sim;
  switchTiltOff(sim);
  sim.placeRange({2.6f, 0.3f, 0});
  sim.clearRecords();
  sim.press("left");  // keeps x below 2.5
  sim.frames(10);
  EXPECT_EQ(sim.range(), (Vec3{2.6f, 0.3f, 0}));
  EXPECT_EQ(sim.statesPlayed("Controls/BottomLeft/pad/ball"),
            (std::vector<std::string>{"loptazminus"}));
}

// The diagonals watch x only, so their y has no bound; and one press moves for 1000 frames at
// most, however far the bound is.
TEST(TiltRange, ADiagonalWatchesXOnlyAndAPressLastsAThousandFramesAtMost) {
  TiltRangeSim sim;
  switchTiltOff(sim);
  sim.placeRange({3, 0, 0});
  sim.press("upRight");  // towards -x and -y while x > -2.5
  sim.frames(400);
  const int frames = static_cast<int>(std::lround((3 - sim.range().x) / 0.02f));
  EXPECT_LE(sim.range().x, -2.5f);
  EXPECT_NEAR(sim.range().y, -0.02f * frames, 1e-3f) << "y went down all the way";
  sim.release();
  sim.placeRange({40, 0, 0});
  sim.press("right");
  sim.frames(1200);
  EXPECT_NEAR(sim.range().x, 40 - 0.02f * 1000, 1e-2f);
}

// A press that hits nothing changes nothing, and its release still stops the steps (one started
// as a held arrow starts it) and the zoom (set going as its key does).
TEST(TiltRange, AReleaseAnywhereStopsTheStepsCentresTheBallAndHoldsTheZoom) {
  TiltRangeSim sim;
  switchTiltOff(sim);
  aim(sim).zoomIn();
  aim(sim).startRoutine("yplus");
  sim.frames(5);
  sim.clearRecords();
  sim.pressAt({640, 360});  // the middle of the range: no button there
  EXPECT_TRUE(sim.statesPlayed("Controls/BottomLeft/pad/ball").empty());
  sim.release();
  const Vec3 stopped = sim.range();
  const float zoom = sim.zoom();
  sim.frames(5);
  EXPECT_EQ(sim.range(), stopped);
  EXPECT_FLOAT_EQ(sim.zoom(), zoom);
  EXPECT_GT(zoom, 1);
  EXPECT_EQ(sim.statesPlayed("Controls/BottomLeft/pad/ball"), (std::vector<std::string>{"lopta"}));
}

TEST(TiltRange, TheZoomButtonsScrubTheZoomWhileHeldBetweenItsEnds) {
  TiltRangeSim sim;
  EXPECT_FLOAT_EQ(sim.zoom(), 1);
  sim.press("zoomInBtn");
  sim.advance(0.5f);
  sim.release();
  const float half = sim.zoom();
  EXPECT_GT(half, 1.4f);
  EXPECT_LT(half, 1.8f);
  sim.advance(0.5f);
  EXPECT_FLOAT_EQ(sim.zoom(), half) << "held where the release left it";
  sim.press("zoomInBtn");
  sim.advance(3);
  sim.release();
  EXPECT_FLOAT_EQ(sim.zoom(), 2.5f);
  sim.press("zoomOutBtn");
  sim.advance(3);
  sim.release();
  EXPECT_FLOAT_EQ(sim.zoom(), 1);
}

// Each shot raises the hand 0.1 and shows the flash for 0.01 s; two in one frame raise it 0.2,
// and both come back.
TEST(TiltRange, TwoShotsInOneFrameRaiseTheHandTwiceAndItComesBackToRest) {
  TiltRangeSim sim;
  Object& hand = sim.object("Hand");
  const Vec3 rest = hand.transform().localPosition();
  Object& flash = *sim.world().findObject("MuzzleFlash");
  EXPECT_FALSE(flash.require<SpriteRenderer>("flash").shown());
  Object& controls = sim.object("Controls");
  controls.sendMessage("fire");
  controls.sendMessage("fire");
  EXPECT_NEAR(hand.transform().localPosition().y, rest.y + 0.2f, 1e-5f);
  EXPECT_TRUE(flash.require<SpriteRenderer>("flash").shown());
  EXPECT_EQ(sim.soundsPlayed("Controls"), 2);
  sim.advance(0.02f);
  EXPECT_FALSE(flash.require<SpriteRenderer>("flash").shown());
  EXPECT_NEAR(hand.transform().localPosition().x, rest.x, 1e-5f);
  EXPECT_NEAR(hand.transform().localPosition().y, rest.y, 1e-5f);
}

// The range's targets take holes too: one a shot, where the aim point was.
TEST(TiltRange, EachShotLeavesOneHoleAtTheAimPoint) {
  TiltRangeSim sim;
  sim.tilt({0.3f, 0.2f, -0.9f});
  sim.frames(30);
  sim.tap("fireBtn");
  ASSERT_EQ(sim.holes().size(), 1u);
  Object& hole = *sim.holes().front();
  const Vec3 aimPoint = sim.world().find("Zoom")->findPath("hole")->transform().position();
  EXPECT_NEAR(hole.transform().position().x, aimPoint.x, 1e-4f);
  EXPECT_NEAR(hole.transform().position().y, aimPoint.y, 1e-4f);
  EXPECT_TRUE(hole.activeInHierarchy());
  EXPECT_FALSE(positionSc::firestart);
  sim.tap("fireBtn");
  sim.tap("fireBtn");
  EXPECT_EQ(sim.holes().size(), 3u);
}

}  // namespace
}  // namespace gunsim
