// [classic] The revolver wheel: swipes, taps and the arrows, the opening spin, the buttons' touch
// phases, the settings panel over it, and its keys.
#include <gtest/gtest.h>

#include <cmath>

#include "classic/menuSpin.h"
#include "classic/thegame.h"
#include "classic/touchMenu.h"
#include "engine/core/Collider.h"
#include "tests/classic/ClassicSim.h"
#include "tests/support/CaseNames.h"

namespace gunsim {
namespace {

using test::ClassicSim;

constexpr float kDragDistance = 40;  // the wheel's, in the content

class Wheel : public ::testing::Test {
 protected:
  void SetUp() override {
    sim.toWheel();
    ASSERT_EQ(thegame::menuInt, 2);
    ASSERT_TRUE(sim.has("Menu(Clone)"));
    ASSERT_FLOAT_EQ(input().dragDistance, kDragDistance);
  }
  touchMenu& input() { return *static_cast<touchMenu*>(sim.world().findComponent("touchMenu")); }
  // A whole pixel over the middle of the wheel area, so that drag lengths are exact.
  Vec2 wheelPoint() {
    Vec2 p = sim.screenPointOf("wheelArea");
    return {std::round(p.x), std::round(p.y)};
  }
  // The angle the wheel is drawn at, against where revolver k stands in front.
  float offFront(int k) {
    Quat drawn = sim.world().find("Wheel")->transform().rotation();
    return angleBetween(drawn, Quat::axisAngle({0, 0, 1}, k * 36.0f));
  }
  ClassicSim sim;
};

struct SwipeCase {
  const char* name;
  int from;
  Vec2 by;
  int to;
  int turn;  // degrees added to the wheel's target
  bool opens;
};

void PrintTo(const SwipeCase& c, std::ostream* os) {
  *os << c.name;
}

class WheelSwipe : public Wheel, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(WheelSwipe, StepsOpensOrDoesNothing) {
  const SwipeCase& c = GetParam();
  thegame::sceneInt = c.from;
  const int target = menuSpin::rotacijaFloat;
  sim.dragFrom(wheelPoint(), c.by);
  EXPECT_EQ(thegame::sceneInt, c.to);
  EXPECT_EQ(menuSpin::rotacijaFloat, target + c.turn);
  sim.advance(0.3f);
  EXPECT_EQ(thegame::menuInt, c.opens ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Classic, WheelSwipe,
    ::testing::Values(SwipeCase{"LeftIsNext", 5, {-200, 0}, 6, 36, false},
                      SwipeCase{"RightIsPrevious", 5, {200, 0}, 4, -36, false},
                      SwipeCase{"NextWrapsTenToOne", 10, {-200, 30}, 1, 36, false},
                      SwipeCase{"PreviousWrapsOneToTen", 1, {200, -30}, 10, -36, false},
                      SwipeCase{"ExactlyTheDragDistanceIsATap", 5, {kDragDistance, 0}, 5, 0, true},
                      SwipeCase{"JustOverItIsASwipe", 5, {kDragDistance + 1, 0}, 4, -36, false},
                      SwipeCase{"MostlyVerticalDoesNothing", 5, {30, 200}, 5, 0, false},
                      SwipeCase{"DiagonalDoesNothing", 5, {-120, 120}, 5, 0, false},
                      SwipeCase{"ATapOpens", 7, {0, 0}, 7, 0, true}),
    test::ByName());

// A touch that ends over the wheel but began elsewhere is judged against the first point of the
// last touch that began on the wheel.
TEST_F(Wheel, ASwipeThatBeganOffTheWheelIsJudgedFromAnEarlierTouchsFirstPoint) {
  thegame::sceneInt = 5;
  const Vec2 start = wheelPoint();
  const Vec2 above = sim.pixelOf({0, 3.6f, 0});  // over the caption, off the wheel area
  sim.dragFrom(start, above - start);            // ends off the wheel: not judged
  EXPECT_EQ(thegame::sceneInt, 5);
  sim.dragFrom(above, start + Vec2{-150, 0} - above);
  EXPECT_EQ(thegame::sceneInt, 6) << "judged from the first touch's point";
}

TEST_F(Wheel, OpensAtTheChosenRevolverAndItsOpeningSpinEndsThere) {
  thegame::sceneInt = 10;
  thegame::menuInt = 3;  // away and back, as the holder's back button does
  sim.advance(0.5f);
  thegame::menuInt = 2;
  sim.advance(0.2f);
  while (!sim.has("Menu(Clone)")) sim.frame();
  EXPECT_EQ(menuSpin::rotacijaFloat, 360);
  sim.frame();
  EXPECT_LT(offFront(10), 0.01f) << "the first frame turns it straight there";
  EXPECT_EQ(menuSpin::rotacijaFloat, 396) << "the spin has begun";
  sim.advance(0.25f);
  EXPECT_GT(offFront(10), 20.0f) << "mid-spin";
  sim.advance(1.0f);
  EXPECT_EQ(menuSpin::rotacijaFloat, 720);
  EXPECT_LT(offFront(10), 0.5f);
  EXPECT_EQ(thegame::sceneInt, 10) << "the spin does not change the choice";
}

TEST_F(Wheel, AStepDuringTheOpeningSpinEndsOnTheNewRevolver) {
  thegame::sceneInt = 2;
  thegame::menuInt = 1;
  sim.advance(0.5f);
  thegame::menuInt = 2;
  while (!sim.has("Menu(Clone)")) sim.frame();
  sim.frames(3);
  sim.dragFrom(wheelPoint(), {-200, 0});
  EXPECT_EQ(thegame::sceneInt, 3);
  sim.advance(1.0f);
  EXPECT_EQ(menuSpin::rotacijaFloat, 2 * 36 + 360 + 36);
  EXPECT_LT(offFront(3), 0.5f);
}

TEST_F(Wheel, ShareAndRateActAsTheTouchBeginsTheArrowsAsItEnds) {
  thegame::sceneInt = 4;
  sim.press("shareBtn");
  EXPECT_EQ(sim.host().count("share"), 1);
  EXPECT_EQ(sim.tint("shareBtn"), Color::yellow());
  sim.frame();
  EXPECT_EQ(sim.tint("shareBtn"), Color::white()) << "yellow for the touch's first frame only";
  sim.release();
  sim.press("rateBtn");
  EXPECT_EQ(sim.host().count("rate"), 1);
  sim.release();
  sim.press("nextBtn");
  EXPECT_EQ(thegame::sceneInt, 4);
  EXPECT_EQ(sim.tint("nextBtn"), Color::yellow());
  EXPECT_EQ(sim.soundsPlayed("Menu(Clone)"), 1) << "the click";
  sim.release();
  EXPECT_EQ(thegame::sceneInt, 5);
  sim.tap("prevBtn");
  sim.tap("prevBtn");
  EXPECT_EQ(thegame::sceneInt, 3);
  EXPECT_EQ(sim.host().count("Vibrate"), 0) << "vibration is off";
  thegame::vibrateB = true;
  sim.tap("nextBtn");
  EXPECT_EQ(sim.host().count("Vibrate"), 1);
  EXPECT_EQ(sim.host().calls().back().args, (std::vector<std::string>{"2"}));
  sim.tap("homeBtn");
  EXPECT_EQ(thegame::menuInt, 1);
}

// Gray buttons that take no touch, a wheel that ignores swipes and taps: only the settings
// button still works, and closes the panel.
TEST_F(Wheel, TheSettingsPanelBlocksTheWheelAndAllButtonsButSettings) {
  thegame::sceneInt = 4;
  sim.tap("settingsBtn");
  ASSERT_TRUE(thegame::menuBool);
  ASSERT_TRUE(sim.has("Settings(Clone)"));
  sim.advance(0.3f);
  for (const char* button : {"settingsBtn", "homeBtn", "prevBtn", "nextBtn", "shareBtn", "rateBtn"})
    EXPECT_EQ(sim.tint(button), Color::gray()) << button;
  sim.host().clear();
  for (const char* button : {"homeBtn", "prevBtn", "nextBtn", "shareBtn", "rateBtn"}) {
    EXPECT_FALSE(sim.world().find(button)->require<BoxCollider>("collider").enabled()) << button;
    sim.tap(button);
  }
  const Vec2 clearOfThePanel = sim.pixelOf({-2.0f, -3.2f, 0});  // on the wheel, under the panel
  sim.dragFrom(clearOfThePanel, {-200, 0});
  sim.dragFrom(clearOfThePanel, {0, 0});
  sim.advance(0.3f);
  EXPECT_EQ(thegame::sceneInt, 4);
  EXPECT_EQ(thegame::menuInt, 2);
  EXPECT_TRUE(sim.host().calls().empty());
  sim.tap("settingsBtn");
  EXPECT_FALSE(thegame::menuBool);
  sim.advance(0.6f);
  EXPECT_FALSE(sim.has("Settings(Clone)"));
  EXPECT_EQ(sim.tint("homeBtn"), Color::white());
  sim.dragFrom(clearOfThePanel, {-200, 0});
  EXPECT_EQ(thegame::sceneInt, 5) << "the wheel turns again";
}

// A / D step as a swipe would, Enter opens as a tap would; none of them while the panel is open.
TEST_F(Wheel, KeysStepAndOpenTheWheel) {
  touchMenu& input = this->input();
  thegame::sceneInt = 9;
  const int target = menuSpin::rotacijaFloat;
  input.next();
  input.next();
  EXPECT_EQ(thegame::sceneInt, 1);
  input.previous();
  EXPECT_EQ(thegame::sceneInt, 10);
  EXPECT_EQ(menuSpin::rotacijaFloat, target + 36);
  input.switchSettings();
  input.next();
  input.open();
  sim.advance(0.3f);
  EXPECT_EQ(thegame::sceneInt, 10);
  EXPECT_EQ(thegame::menuInt, 2);
  input.switchSettings();
  input.open();
  sim.advance(0.6f);
  EXPECT_EQ(thegame::menuInt, 3);
  EXPECT_TRUE(sim.has("M60Nambu(Clone)"));
}

}  // namespace
}  // namespace gunsim
