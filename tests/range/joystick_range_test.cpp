// [range] The joystick range, reached from the classic gun holder: the joystick brought up by a
// press in its region and what it gives, the range it moves and its hold, the tilt switch, the
// hand with the holder's revolver, the way in and out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/components/Button.h"
#include "engine/components/SpriteRenderer.h"
#include "range/VirtualJoystickRegion.h"
#include "range/positionSR.h"
#include "tests/range/RangeSim.h"
#include "tests/support/CaseNames.h"

namespace gunsim {
namespace {

using test::JoystickRangeSim;

VirtualJoystickRegion& joystick(Sim& sim) {
  return *static_cast<VirtualJoystickRegion*>(sim.world().findComponent("VirtualJoystickRegion"));
}

float length(Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

TEST(JoystickRange, TheHoldersButtonBuildsItInPlaceOfTheHolderAndItsBackButtonLeaves) {
  JoystickRangeSim sim;
  EXPECT_TRUE(thegame::loaded);
  EXPECT_FALSE(sim.coverShown()) << "the range drops the loading cover";
  EXPECT_FALSE(sim.has("GunHolder(Clone)"));
  EXPECT_EQ(sim.tint("tiltBtn"), Color::white()) << "the joystick aims first";
  sim.clearRecords();
  sim.tap("backBtn");
  EXPECT_EQ(thegame::menuInt, 3);
  EXPECT_FALSE(thegame::loaded);
  sim.advance(0.4f);
  EXPECT_EQ(sim.destroyed(), (std::vector<std::string>{"ShootingRange(Clone)"}));
  EXPECT_EQ(sim.spawned(), (std::vector<std::string>{"GunHolder(Clone)", "S&W_M29(Clone)"}));
  EXPECT_FALSE(sim.coverShown());
}

// The press frame gives nothing (the knob sits on the base), then any drag gives a unit vector,
// whatever its length; only the knob's drawing is held within thumbMaxDistance.
TEST(JoystickRange, AOnePixelDragAndALongOneGiveTheSameUnitDirection) {
  JoystickRangeSim sim;
  const Vec2 at = sim.lowerLeft();
  sim.holdAt(at);
  EXPECT_EQ(sim.joystick(), (Vec2{0, 0}));
  ASSERT_EQ(sim.joystickDrawn().size(), 2u);
  sim.moveTo(at + Vec2{1, 0});
  EXPECT_EQ(sim.joystick(), (Vec2{1, 0}));
  sim.moveTo(at + Vec2{400, 0});
  EXPECT_EQ(sim.joystick(), (Vec2{1, 0}));
  const std::vector<Rect> drawn = sim.joystickDrawn();
  const VirtualJoystickRegion& j = joystick(sim);
  const float knobCentre = drawn[1].x + drawn[1].width / 2;
  EXPECT_NEAR(knobCentre - at.x, j.thumbMaxDistance, 1e-3f) << "the knob is held at the rim";
  sim.moveTo(at + Vec2{-30, -40});  // down the screen: y is positive
  EXPECT_NEAR(sim.joystick().x, -0.6f, 1e-5f);
  EXPECT_NEAR(sim.joystick().y, 0.8f, 1e-5f);
  EXPECT_NEAR(length(sim.joystick()), 1, 1e-5f);
  sim.release();
  EXPECT_EQ(sim.joystick(), (Vec2{0, 0}));
}

// The joystick stays where it was let go (it does not hide on release here) until a press
// elsewhere hides it; a press back in its region brings it up there.
TEST(JoystickRange, APressOutsideItsRegionHidesAJoystickLeftOnScreen) {
  JoystickRangeSim sim;
  sim.holdAt(sim.lowerLeft());
  sim.release();
  EXPECT_EQ(sim.joystickDrawn().size(), 2u);
  sim.holdAt(sim.upperRight());
  EXPECT_TRUE(sim.joystickDrawn().empty());
  sim.moveTo(sim.upperRight() + Vec2{50, 0});
  EXPECT_EQ(sim.joystick(), (Vec2{0, 0})) << "a drag from outside aims nothing";
  sim.release();
  EXPECT_TRUE(sim.joystickDrawn().empty());
  sim.holdAt(sim.lowerLeft() + Vec2{20, 20});
  ASSERT_EQ(sim.joystickDrawn().size(), 2u);
  EXPECT_NEAR(sim.joystickDrawn()[0].x + sim.joystickDrawn()[0].width / 2, sim.lowerLeft().x + 20,
              1e-3f);
}

TEST(JoystickRange, APressLogsWhereItCameAndTheRegionThatTookIt) {
  JoystickRangeSim sim;
  sim.holdAt({100, 50});
  // The overlay's handler runs for the layout and again for the repaint.
  EXPECT_EQ(sim.countLogged("Mouse: (100, 50, 0) width:640 height: 720 regionHeight: 504"), 2);
  EXPECT_EQ(sim.countLogged("BL"), 2);
}

struct RegionCase {
  const char* name;
  int region;
  float regionHeight;
  Vec2 press;  // 0..1 of the screen, from the bottom-left
  bool shown;
};

void PrintTo(const RegionCase& c, std::ostream* os) {
  *os << c.name;
}

class JoystickRegion : public ::testing::TestWithParam<RegionCase> {};

TEST_P(JoystickRegion, APressShowsTheJoystickOnlyInsideItsRegion) {
  const RegionCase& c = GetParam();
  JoystickRangeSim sim;
  VirtualJoystickRegion& j = joystick(sim);
  j.region = static_cast<VirtualJoystickRegion::Region>(c.region);
  j.regionHeight = c.regionHeight;
  const Vec2 screen = sim.world().screenSize();
  sim.holdAt({c.press.x * screen.x, c.press.y * screen.y});
  EXPECT_EQ(sim.joystickDrawn().size(), c.shown ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Range, JoystickRegion,
    ::testing::Values(RegionCase{"LeftTakesTheLeftHalf", 0, 0, {0.3f, 0.9f}, true},
                      RegionCase{"LeftRefusesTheRightHalf", 0, 0, {0.5f, 0.2f}, false},
                      RegionCase{"RightTakesTheMiddle", 1, 0, {0.5f, 0.5f}, true},
                      RegionCase{"RightRefusesTheLeft", 1, 0, {0.45f, 0.5f}, false},
                      RegionCase{"BottomLeftBelowItsHeight", 2, 0.4f, {0.2f, 0.35f}, true},
                      RegionCase{"BottomLeftAboveItsHeight", 2, 0.4f, {0.2f, 0.45f}, false},
                      RegionCase{"BottomRightBelowItsHeight", 3, 0.4f, {0.8f, 0.1f}, true},
                      RegionCase{"BottomLeftOfHeightZeroTakesNothing", 2, 0, {0.2f, 0.01f}, false},
                      RegionCase{"BottomRightOfHeightZeroTakesNothing", 3, 0, {0.8f, 0.01f}, false},
                      RegionCase{"BottomLeftOfHeightOneIsTheLeftHalf", 2, 1, {0.2f, 0.98f}, true},
                      RegionCase{"BottomRightOfHeightOneIsTheRightHalf", 3, 1, {0.7f, 0.98f}, true},
                      RegionCase{"NoRegionShowsNothing", 7, 1, {0.2f, 0.2f}, false}),
    test::ByName());

// Each frame the range is held within 2 of the centre, then moved by the push over 50: a steady
// push to the right holds it at -2 and moves it 0.02 past, again and again. The joystick is read
// in the overlay, after the range's step, so the range follows it a frame later.
TEST(JoystickRange, UnderASteadyPushTheRangeSettlesOneMovePastItsHold) {
  JoystickRangeSim sim;
  const Vec2 at = sim.lowerLeft();
  sim.holdAt(at);
  sim.moveTo(at + Vec2{60, 0});
  sim.frame();
  EXPECT_NEAR(sim.range().x, -0.02f, 1e-5f) << "against the push in x";
  sim.frames(200);
  EXPECT_NEAR(sim.range().x, -2.02f, 1e-5f);
  EXPECT_NEAR(sim.range().y, 0, 1e-5f);
  sim.moveTo(at + Vec2{0, -60});  // down the screen
  sim.frame();
  EXPECT_NEAR(sim.range().x, -2, 1e-5f);
  EXPECT_NEAR(sim.range().y, 0.02f, 1e-5f) << "with the push in y, as the screen reads it";
  sim.release();
  const Vec3 left = sim.range();
  sim.frames(10);
  EXPECT_EQ(sim.range(), left) << "a let-go joystick moves nothing";
}

// With the tilt switched on, the tilt moves the range and the joystick, drawn and dragged all
// the same, is not heeded; a second press switches back.
TEST(JoystickRange, WithTiltAimingOnTheJoysticksPushIsIgnored) {
  JoystickRangeSim sim;
  sim.tap("tiltBtn");
  EXPECT_EQ(sim.tint("tiltBtn"), Color::gray());
  sim.tilt({0.5f, 0, -0.85f});
  const Vec2 at = sim.lowerLeft();
  sim.holdAt(at);
  sim.moveTo(at + Vec2{0, 80});
  ASSERT_EQ(sim.joystickDrawn().size(), 2u);
  EXPECT_EQ(sim.joystick(), (Vec2{0, -1}));
  const Vec3 before = sim.range();
  sim.frames(10);
  EXPECT_NEAR(sim.range().x - before.x, 10 * 0.5f / -50, 1e-5f);
  EXPECT_NEAR(sim.range().y, before.y, 1e-5f) << "the joystick's push up is not heeded";
  sim.release();
  sim.tap("tiltBtn");  // the tilt still moves the range in the frame of the press
  EXPECT_EQ(sim.tint("tiltBtn"), Color::white());
  sim.frames(10);
  EXPECT_NEAR(sim.range().x, before.x + 12 * 0.5f / -50, 1e-4f) << "the tilt is off again";
}

// A controller driver may send a reading that is not a number: it counts as level.
TEST(JoystickRange, AReadingThatIsNotANumberMovesNothing) {
  JoystickRangeSim sim;
  sim.tap("tiltBtn");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  sim.tilt({nan, inf, -inf});
  sim.frames(5);
  EXPECT_EQ(sim.range(), (Vec3{0, 0, 0}));
  sim.tilt({0.5f, nan, 0});
  sim.frames(5);
  EXPECT_TRUE(std::isfinite(sim.range().y));
  EXPECT_NEAR(sim.range().x, 5 * 0.5f / -50, 1e-5f);
}

// A controller's aiming stick pushes the joystick as a finger would, showing it at its rest
// spot in its corner; let go, the push ends and the joystick goes.
TEST(JoystickRange, AControllersStickPushesTheJoystick) {
  JoystickRangeSim sim;
  sim.world().input().setStick({0.3f, 0.4f});
  sim.frame();
  EXPECT_NEAR(sim.joystick().x, 0.6f, 1e-5f);
  EXPECT_NEAR(sim.joystick().y, -0.8f, 1e-5f) << "up the stick is up the screen";
  const std::vector<Rect> drawn = sim.joystickDrawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_LT(drawn[0].x + drawn[0].width / 2, sim.world().screenSize().x / 2);
  sim.frames(10);
  EXPECT_NEAR(sim.range().x, -10 * 0.6f / 50, 1e-4f);
  sim.world().input().setStick({0, 0});
  sim.frame();
  EXPECT_EQ(sim.joystick(), (Vec2{0, 0}));
  EXPECT_TRUE(sim.joystickDrawn().empty());
}

// The holder's keys have their counterparts here, and a controller's buttons too.
TEST(JoystickRange, TheKeysFireZoomSwitchTheTiltAndGoBack) {
  JoystickRangeSim sim;
  auto key = [&](const std::string& name) -> Button& {
    return sim.world().find("keys")->findPath(name)->require<Button>("button");
  };
  key("padFire").pressButton();
  key("padFire").releaseButton();
  sim.frame();
  EXPECT_EQ(sim.holes().size(), 1u);
  key("zoomIn").pressButton();
  sim.advance(0.5f);
  key("zoomIn").releaseButton();
  const float zoomed = sim.zoom();
  EXPECT_GT(zoomed, 1.4f);
  sim.advance(0.3f);
  EXPECT_FLOAT_EQ(sim.zoom(), zoomed);
  key("tilt").pressButton();
  key("tilt").releaseButton();
  EXPECT_EQ(sim.tint("tiltBtn"), Color::gray());
  key("holder").pressButton();
  key("holder").releaseButton();
  EXPECT_EQ(thegame::menuInt, 3);
}

// The hand holds the revolver the holder showed, the flash at its muzzle; a number outside the
// holder's ten shows the first.
TEST(JoystickRange, TheHandHoldsTheHoldersRevolverWithTheFlashAtItsMuzzle) {
  for (int k : {1, 3, 7, 10, 0, 11}) {
    JoystickRangeSim sim(k);
    const int shown = k >= 1 && k <= 10 ? k : 1;
    for (int n = 1; n <= 10; ++n) {
      Object* picture = sim.world().find("Hand")->child("revolver" + std::to_string(n));
      EXPECT_EQ(picture->activeSelf(), n == shown) << k << ": revolver" << n;
    }
    Object& flash =
        *sim.world().find("Hand")->findPath("revolver" + std::to_string(shown) + "/muzzle/flash");
    EXPECT_FALSE(flash.require<SpriteRenderer>("flash").shown()) << k;
    EXPECT_TRUE(sim.errors().empty()) << k << ": " << sim.errors().front();
  }
}

TEST(JoystickRange, AShotKicksTheHandAndFlashesForAFrameAndThenTheyRest) {
  JoystickRangeSim sim;
  Object& hand = sim.object("Hand");
  const Vec3 rest = hand.transform().position();
  SpriteRenderer& flash = hand.findPath("revolver4/muzzle/flash")->require<SpriteRenderer>("flash");
  sim.press("fireBtn");
  EXPECT_NEAR(hand.transform().position().y, rest.y + 0.1f, 1e-5f);
  EXPECT_TRUE(flash.shown());
  EXPECT_EQ(sim.holes().size(), 1u) << "the targets step after the range: the hole comes at once";
  EXPECT_EQ(sim.soundsPlayed("ShootingRange(Clone)"), 1);
  sim.release();
  EXPECT_FALSE(flash.shown());
  EXPECT_NEAR(hand.transform().position().y, rest.y, 1e-5f);
}

}  // namespace
}  // namespace gunsim
