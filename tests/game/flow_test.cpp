// [game] The menu-state machine on the real scenes: building screens, the back paths, the gun
// browser, slow motion and the advertisements.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "game/_gameControl.h"
#include "game/_gunMenu.h"
#include "panel/guicontrol.h"
#include "tests/support/CaseNames.h"
#include "tests/support/GameContent.h"

namespace gunsim {
namespace {

// Plays the menus as a user would and checks the state number, the objects on screen and the
// recorded events after each step. Here menuInt 0 is the main menu, 1 the handgun menu, 2 the
// revolver menu and 3 a gun. Taps, back presses or direct writes to the static _gameControl fields
// change the state; the screens are destroyed and built only as the clock advances, so a test must
// advance before it looks. The browser cases reuse the fixture with a start number and a step.
class GameFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    startScene(sim, "Start");
    sim.advance(0.5f);  // the main menu is built 0.212 s after the start
    ASSERT_TRUE(sim.world().find("Menu(Clone)"));
  }

  // The main menu's picker, then a gun menu item: the gun is on screen.
  void openGun(const std::string& kind) {
    sim.tap(kind);
    sim.advance(0.5f);
    sim.tap("item1");  // any item picks the gun that gunNum names
    sim.advance(0.8f);
    // An ASSERT in a helper returns from the helper only; the calling test goes on after the
    // failure.
    ASSERT_EQ(_gameControl::menuInt, 3);
  }

  // Gun 3 gives "3(Clone)" as a pistol and "3R(Clone)" as a revolver. It reads the statics at the
  // moment of the call, so tests keep the name before they go back.
  std::string gunInstance() const {
    return std::to_string(_gameControl::gunNum) + (_gameControl::revoBool ? "R(Clone)" : "(Clone)");
  }

  // Spawn and destroy events in order, as "+name" and "-name".
  std::vector<std::string> screens() const {
    std::vector<std::string> out;
    for (const Event& e : sim.events())
      if (e.kind == EventKind::Spawn || e.kind == EventKind::Destroy)
        out.push_back((e.kind == EventKind::Spawn ? "+" : "-") + e.obj);
    return out;
  }

  Sim sim;
};

TEST_F(GameFlow, BackFromAPistolStepsThroughTheRevolverStateToTheHandgunMenu) {
  openGun("handgun");
  const std::string gun = gunInstance();
  ASSERT_TRUE(sim.world().find(gun));
  // Drops the spawns made while opening the gun, so that screens() holds only what going back
  // causes.
  sim.clearRecords();
  sim.back();
  EXPECT_EQ(_gameControl::menuInt, 2);
  // Long enough for one run but not for two: the first only turns 2 into 1, and the second builds.
  sim.advance(0.25f);
  EXPECT_EQ(_gameControl::menuInt, 1) << "the run finds no revolver chosen";
  EXPECT_TRUE(sim.logged("preskok", LogLevel::Info));
  EXPECT_FALSE(sim.world().find("HandgunMenu(Clone)")) << "the first run builds nothing";
  sim.advance(0.25f);
  // The gun goes first (the panel clears what is tagged "GUNS" as the state reaches 1), then
  // the second run builds the handgun menu.
  EXPECT_EQ(screens(), (std::vector<std::string>{"-" + gun, "+HandgunMenu(Clone)"}));
  EXPECT_FALSE(sim.world().find(gun));
}

TEST_F(GameFlow, BackFromARevolverMenuSkipsTheHandgunMenu) {
  openGun("revolver");
  const std::string gun = gunInstance();
  sim.back();
  sim.advance(0.3f);
  EXPECT_EQ(_gameControl::menuInt, 2);
  EXPECT_TRUE(sim.world().find("RevolverMenu(Clone)"));
  EXPECT_FALSE(sim.world().find(gun));
  sim.clearRecords();
  sim.back();
  EXPECT_EQ(_gameControl::menuInt, 1);
  // Two runs fit in this wait: the handgun state turns 1 into 0, then the main menu is built.
  sim.advance(0.6f);
  EXPECT_EQ(_gameControl::menuInt, 0);
  EXPECT_EQ(screens(), (std::vector<std::string>{"-RevolverMenu(Clone)", "+Menu(Clone)"}))
      << "the handgun run only redirects; the main menu run destroys the revolver menu";
  EXPECT_FALSE(_gameControl::revoBool);
}

TEST_F(GameFlow, AGunNumberWithNoTemplateBuildsNothingAndTheGameGoesOn) {
  sim.tap("handgun");
  sim.advance(0.5f);
  _gameControl::gunNum = 99;  // as if the browser had not run
  // An active menu would bring 99 back into its range within a frame, as the browser case does
  // with 13, and the missing template would not be asked for.
  sim.world().findObject("HandgunMenu(Clone)")->setActive(false);
  _gameControl::menuInt = 3;
  sim.advance(0.5f);
  EXPECT_NE(
      std::find(sim.errors().begin(), sim.errors().end(), "Instantiate: no template named \"99\""),
      sim.errors().end());
  EXPECT_EQ(sim.host().count("callFlurry_single"), 0) << "the run ended at the failed build";
  EXPECT_EQ(_gameControl::menuInt, 3);
}

struct WrapCase {
  int start;
  const char* step;  // "gunPlus", "gunMinus", "Plus" (the panel's, no wrap) or "" (just a frame)
  int after;
};

class GunBrowser : public GameFlow, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(GunBrowser, WrapsAroundTheGunsOfItsKind) {
  sim.tap("handgun");
  sim.advance(0.5f);
  Object* menu = sim.world().findObject("HandgunMenu(Clone)");
  ASSERT_NE(menu, nullptr);
  const int elements = menu->get<_gunMenu>()->elements;
  // The number of guns is known only once the menu exists, so the case table uses marks. With 6
  // elements, -1 becomes 6, -2 becomes 7 and other numbers stay as they are.
  auto resolve = [&](int v) { return v == -1 ? elements : v == -2 ? elements + 1 : v; };
  _gameControl::gunNum = resolve(GetParam().start);
  std::string step = GetParam().step;
  if (step == "Plus")
    guicontrol::Instance->Plus();
  else if (!step.empty())
    menu->sendMessage(step);
  if (step == "Plus") {
    // Holds because the one Plus case starts at the last gun; the frame below then brings the
    // number back to 1.
    EXPECT_EQ(_gameControl::gunNum, elements + 1) << "the panel does not wrap";
  }
  sim.frame();
  EXPECT_EQ(_gameControl::gunNum, resolve(GetParam().after));
}

// -1 stands for the menu's `elements`.
INSTANTIATE_TEST_SUITE_P(Game, GunBrowser,
                         ::testing::Values(WrapCase{-1, "gunPlus", 1}, WrapCase{1, "gunMinus", -1},
                                           WrapCase{2, "gunPlus", 3}, WrapCase{13, "", 1},
                                           WrapCase{0, "", -1}, WrapCase{-1, "Plus", 1}),
                         [](const auto& info) {
                           const WrapCase& c = info.param;
                           const std::string from =
                               c.start == -1 ? "Last" : std::to_string(c.start);
                           return test::caseName("From", from, "_", *c.step ? c.step : "Frame");
                         });

TEST_F(GameFlow, SlowMotionHoldsOnlyOnTheGunScreenWithTheSettingsClosed) {
  guicontrol::Instance->slowMo();
  sim.frame();
  EXPECT_FLOAT_EQ(sim.world().time().timeScale, 1) << "menus run at normal speed";
  openGun("handgun");
  // Slow motion was chosen in the main menu and takes hold here without another call. At scale 0.2
  // a fixed step of 0.004 s lasts 0.02 s of real time.
  EXPECT_FLOAT_EQ(sim.world().time().timeScale, 0.2f);
  EXPECT_FLOAT_EQ(sim.world().time().fixedDeltaTime, 0.004f);
  guicontrol::Instance->settings();
  sim.frame();
  EXPECT_FLOAT_EQ(sim.world().time().timeScale, 1);
  guicontrol::Instance->settingsOff();
  sim.frame();
  EXPECT_FLOAT_EQ(sim.world().time().timeScale, 0.2f);
}

// Eight rounds bring an advertisement at exit 4 and at exit 8, and one more for the first gun: 2 +
// 1 = 3 host calls. callFlurry_single comes once for each gun opened, so 8 times.
TEST_F(GameFlow, TheFirstGunAdvertisementComesOnceAndEveryFourthExitAsksAgain) {
  for (int exit = 1; exit <= 8; ++exit) {
    openGun("handgun");
    sim.back();
    sim.advance(0.6f);
    ASSERT_EQ(_gameControl::menuInt, 1);
    sim.back();  // to the main menu
    sim.advance(0.6f);
  }
  EXPECT_EQ(sim.countLogged("Reklama First start"), 1);
  EXPECT_EQ(sim.countLogged("Reklama @  4 back"), 2);
  EXPECT_EQ(sim.countLogged("Reklama3"), 2);
  EXPECT_EQ(sim.host().count("Zazoriz_Reklame"), 3)
      << "the first gun, the fourth and the eighth exit";
  EXPECT_EQ(sim.host().count("callFlurry_single"), 8);
}

TEST_F(GameFlow, TheBackButtonWaitsAndTwoPressesStepTwice) {
  sim.tap("handgun");
  sim.advance(0.5f);
  // Unlike sim.back(), which steps at once, the panel's button steps after a delay between 0.34
  // and 0.39 s. Each press keeps its own step, so 1 goes to -1 instead of stopping at the main
  // menu.
  guicontrol::Instance->back();
  guicontrol::Instance->back();
  EXPECT_EQ(_gameControl::menuInt, 1);
  sim.advance(0.34f);
  EXPECT_EQ(_gameControl::menuInt, 1);
  sim.advance(0.05f);
  EXPECT_EQ(_gameControl::menuInt, -1) << "no lower bound";
  sim.advance(0.5f);
  sim.back();
  EXPECT_EQ(sim.host().count("show_custom_exit"), 1)
      << "the escape key then asks for the exit dialog";
}

TEST_F(GameFlow, TheEscapeKeyClosesWhatIsOpenFirst) {
  openGun("handgun");
  const std::string gun = gunInstance();
  guicontrol::Instance->settings();
  sim.back();
  EXPECT_FALSE(guicontrol::settingsBool);
  EXPECT_EQ(_gameControl::menuInt, 3) << "only the settings closed";
  Ref<Object> more = sim.world().findObject("Panel")->findPath("MoregamesPanel");
  more->setActive(true);
  // Counted just before the press, so reports from earlier steps do not matter.
  int reports = static_cast<int>(sim.gameServices().reports.size());
  sim.back();
  EXPECT_FALSE(more->activeSelf());
  EXPECT_EQ(_gameControl::menuInt, 3);
  EXPECT_EQ(static_cast<int>(sim.gameServices().reports.size()), reports) << "no score report";
  EXPECT_TRUE(sim.world().find(gun));
}

}  // namespace
}  // namespace gunsim
