// [range] The range's glue: the tilt range's scene buttons and its back key, SceneMinus, the
// muzzle flash hung under FireHold, the bobbing on scene time, the camera's pixel density; and
// range content that the loader refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "classic/thegame.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/Camera.h"
#include "tests/content/ContentTestSupport.h"
#include "tests/range/RangeSim.h"
#include "tests/support/CaseNames.h"

namespace gunsim {
namespace {

using test::ContentDir;
using test::TiltRangeSim;

struct SceneButtonCase {
  const char* button;
  const char* opens;
};

void PrintTo(const SceneButtonCase& c, std::ostream* os) {
  *os << c.button;
}

class TiltRangeSceneButton : public ::testing::TestWithParam<SceneButtonCase> {};

// The next scene of the build is the classic front end; the first is the splash screen.
TEST_P(TiltRangeSceneButton, OpensItsScene) {
  const SceneButtonCase& c = GetParam();
  TiltRangeSim sim;
  sim.tap(c.button);
  sim.frame();
  EXPECT_EQ(sim.world().sceneName(), c.opens);
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
}

INSTANTIATE_TEST_SUITE_P(Range, TiltRangeSceneButton,
                         ::testing::Values(SceneButtonCase{"classicBtn", "Classic"},
                                           SceneButtonCase{"menuBtn", "Splash"},
                                           SceneButtonCase{"restartBtn", "shooting"}),
                         [](const auto& info) { return test::caseName(info.param.button); });

TEST(TiltRange, TheBackKeyQuitsTheProgram) {
  TiltRangeSim sim;
  EXPECT_FALSE(sim.app().quitRequested());
  sim.back();
  EXPECT_TRUE(sim.app().quitRequested());
}

// Its button also points the classic flow at its wheel (the classic scene opens at its title
// all the same).
TEST(TiltRange, SceneMinusSendsTheClassicFlowToItsWheel) {
  TiltRangeSim sim;
  thegame::menuInt = 3;
  sim.object("classicBtn").sendMessage("onPointerDown");
  EXPECT_EQ(thegame::menuInt, 2);
}

// The flash stands at the muzzle and hangs under FireHold, so it kicks and sways with the hand.
TEST(TiltRange, TheFlashHangsUnderFireHoldWhereItStoodAndMovesWithTheHand) {
  TiltRangeSim sim;
  Object& flash = sim.object("MuzzleFlash");
  Object& holder = sim.object("FireHold");
  EXPECT_EQ(flash.parent(), &holder);
  EXPECT_NEAR(flash.transform().localPosition().x, 0, 0.01f) << "it stood at the muzzle";
  EXPECT_NEAR(flash.transform().localPosition().y, 0, 0.01f);
  const Vec3 before = flash.transform().position();
  sim.object("Controls").sendMessage("fire");
  EXPECT_NEAR(flash.transform().position().y - before.y, 0.1f, 1e-4f);
}

// The hand keeps to the bottom of any window, the flash at its muzzle.
TEST(TiltRange, TheHandKeepsToTheBottomOfTheViewWithTheFlashAtItsMuzzle) {
  TiltRangeSim sim;
  for (float height : {720.0f, 1080.0f, 600.0f}) {
    sim.world().setScreenSize({height * 4 / 3, height});
    sim.frame();
    const Vec3 spot = sim.object("HandSpot").transform().position();
    EXPECT_NEAR(spot.x, height * 4 / 3 / 200 - 4, 1e-4f) << height;
    EXPECT_NEAR(spot.y, -height / 200 + 1.1f, 1e-4f) << height;
    const Vec3 flash = sim.object("MuzzleFlash").transform().position();
    const Vec3 muzzle = sim.object("FireHold").transform().position();
    EXPECT_NEAR(flash.x, muzzle.x, 0.01f) << height;
    EXPECT_NEAR(flash.y, muzzle.y, 0.01f) << height;
  }
}

// The scene's own bobbing object swings within its amplitude about where it was made.
TEST(TiltRange, TheHandSwaysWithinItsAmplitude) {
  TiltRangeSim sim;
  Object& sway = sim.object("Sway");
  const float startY = sway.transform().position().y;
  float low = startY, high = startY;
  for (int i = 0; i < 240; ++i) {
    sim.frame();
    low = std::min(low, sway.transform().position().y);
    high = std::max(high, sway.transform().position().y);
  }
  EXPECT_GT(high - low, 0.05f);
  EXPECT_LT(high - low, 0.081f);
}

// With its defaults the bob takes 2 pi x 5 s: at 5 pi s it is back where it started, going down.
// It bobs where its parent is.
TEST(RangeGlue, TheBobStartsAtItsPlaceAndIsBackThereAtFivePiGoingDown) {
  const float step = 5 * std::numbers::pi_v<float> / 300;
  Sim sim(1, step);
  ObjectSpec bobSpec = ObjectSpec::named("Bob").with(component("test"));
  bobSpec.position = {1, 2, 0};
  Object& holder =
      instantiate(sim.world(), ObjectSpec::named("Holder").child(bobSpec), nullptr, false);
  Object& bob = *holder.child("Bob");
  sim.frame();
  EXPECT_EQ(bob.transform().position(), (Vec3{1, 2, 0}));
  sim.frames(149);
  EXPECT_NEAR(bob.transform().position().y, 2 + 10 * std::sin(149 * step / 5), 1e-3f);
  holder.transform().setPosition({0, 5, 0});
  sim.frames(151);
  EXPECT_NEAR(bob.transform().position().y, 7, 1e-3f);
  sim.frame();
  EXPECT_LT(bob.transform().position().y, 7);
}

TEST(RangeGlue, TheCameraKeepsAUnitAHundredPixelsHighOnAnyScreen) {
  TiltRangeSim sim;
  for (float height : {1080.0f, 720.0f, 1440.0f}) {
    sim.world().setScreenSize({height * 16 / 9, height});
    sim.frame();
    EXPECT_FLOAT_EQ(sim.world().mainCamera()->orthographicSize, height / 100 * 0.5f) << height;
  }
}

// The corner panels follow the window as the camera changes its size with it.
TEST(RangeGlue, TheButtonsKeepToTheCornersOfAnyWindow) {
  TiltRangeSim sim;
  for (Vec2 size : {Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{1024, 768}}) {
    sim.world().setScreenSize(size);
    sim.frame();
    const Vec3 corner = sim.object("BottomRight").transform().position();
    EXPECT_NEAR(corner.x, size.x / 200, 1e-3f) << size.x;
    EXPECT_NEAR(corner.y, -size.y / 200, 1e-3f) << size.x;
  }
}

struct BadRangeCase {
  const char* name;
  std::string component;
  std::string what;
};

void PrintTo(const BadRangeCase& c, std::ostream* os) {
  *os << c.name;
}

class BadRangeContent : public ::testing::TestWithParam<BadRangeCase> {};

TEST_P(BadRangeContent, TheLoaderRefusesItWithFileAndLine) {
  const BadRangeCase& c = GetParam();
  ContentDir dir;
  dir.write("scenes/S.yaml",
            "scene: S\nbuildIndex: 0\nobjects:\n  - name: Root\n    components:\n      - " +
                c.component + "\n");
  try {
    loadContent(dir.path());
    FAIL() << "loaded without error";
  } catch (const ContentError& e) {
    const std::string msg = e.what();
    EXPECT_EQ(msg.rfind("content/scenes/S.yaml:6:", 0), 0u) << msg;
    EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Range, BadRangeContent,
    ::testing::Values(BadRangeCase{"ABobOfPeriodZero", "test: {period: 0}",
                                   "period must be a number other than 0"},
                      BadRangeCase{"ACameraOfNoPixels", "PixelDensityCamera: {pixelsToUnits: 0}",
                                   "pixelsToUnits must be above 0"},
                      BadRangeCase{"ATargetKeepingNoHoles", "meta: {maxHoles: 0}",
                                   "maxHoles must be at least 1"},
                      BadRangeCase{"AJoystickInNoRegion", "VirtualJoystickRegion: {region: MIDDLE}",
                                   "unknown region MIDDLE"}),
    test::ByName());

}  // namespace
}  // namespace gunsim
