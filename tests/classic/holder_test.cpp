// [classic] The gun holder and the settings panel: the revolver of the chosen number, the toggles
// and the settings button, the panel's check marks and its ways of closing, the keys.
#include <gtest/gtest.h>

#include "classic/Settings.h"
#include "classic/gunInst.h"
#include "classic/thegame.h"
#include "engine/components/Animator.h"
#include "game/_gameControl.h"
#include "pistol/Control.h"
#include "tests/classic/ClassicSim.h"
#include "tests/support/CaseNames.h"

namespace gunsim {
namespace {

using test::ClassicSim;

// The order is the classic number: sceneInt k stands for entry k - 1, so 1 is "Taurus Raging" and
// 10 is "M60Nambu". Moving an entry breaks the first test below.
const char* const kRevolvers[] = {"Taurus Raging",  "Sturm Ruger", "S&W_M36", "S&W_M29",
                                  "S&W_M10",        "S&W629",      "S&W_500", "colt1850",
                                  "Magnum Colt 45", "M60Nambu"};

// The numbers are driven through the static fields of thegame instead of taps, so one program runs
// through all ten revolvers, stepping between the wheel (menuInt 2) and the holder (menuInt 3).
TEST(ClassicHolder, EachNumberBuildsItsRevolverAndTheCoverDrops) {
  ClassicSim sim;
  sim.toWheel();
  for (int k = 1; k <= 10; ++k) {
    sim.clearRecords();
    thegame::sceneInt = k;
    thegame::menuInt = 3;
    // A screen is built 0.2 s after menuInt changes and the cover drops a frame after that, so 0.4
    // s leaves room for both.
    sim.advance(0.4f);
    // A built object bears its template's name with "(Clone)" added: for k = 5 the search is for
    // "S&W_M10(Clone)".
    const std::string gun = std::string(kRevolvers[k - 1]) + "(Clone)";
    EXPECT_TRUE(sim.has(gun)) << k;
    EXPECT_EQ(sim.world().find(gun)->parent()->name(), "GunHolder(Clone)") << k;
    EXPECT_FALSE(sim.coverShown()) << k;
    // Back to the wheel before the next number. If menuInt stayed at 3, writing 3 again would be
    // no change of screen and the next revolver would not be built.
    thegame::menuInt = 2;
    sim.advance(0.4f);
    EXPECT_FALSE(sim.has(gun)) << k;
  }
}

// A number outside the table builds nothing; the cover drops and the buttons work all the same.
TEST(ClassicHolder, ANumberOutsideTheTableBuildsNoRevolverButTheHolderWorks) {
  // 0 and 11 lie just outside the table's 1 to 10, and -3 is well below it.
  for (int number : {0, 11, -3}) {
    ClassicSim sim;
    sim.toWheel();
    sim.clearRecords();
    thegame::sceneInt = number;
    thegame::menuInt = 3;
    sim.advance(0.4f);
    // With a number from the table, the revolver would be a second entry after the holder.
    EXPECT_EQ(sim.spawned(), (std::vector<std::string>{"GunHolder(Clone)"})) << number;
    EXPECT_TRUE(thegame::loaded) << number;
    EXPECT_FALSE(sim.coverShown()) << number;
    sim.tap("vibrateBtn");
    EXPECT_TRUE(thegame::vibrateB) << number;
    sim.tap("backBtn");
    EXPECT_EQ(thegame::menuInt, 2) << number;
    EXPECT_TRUE(sim.errors().empty()) << number << ": " << sim.errors().front();
  }
}

// The panel and the holder show the same two flags of thegame, the panel by its marks and the
// holder by its tints, white for on and gray for off. The flags are switched from both sides to
// see that each side follows the other.
TEST(ClassicHolder, TheTogglesShowWhatTheSettingsPanelSwitched) {
  ClassicSim sim;
  sim.toWheel();
  sim.tap("settingsBtn");
  sim.advance(0.3f);
  EXPECT_FALSE(sim.world().find("vibrateMark")->require<SpriteRenderer>("mark").shown());
  sim.tap("vibrateMark");
  EXPECT_TRUE(thegame::vibrateB);
  EXPECT_TRUE(sim.world().find("vibrateMark")->require<SpriteRenderer>("mark").shown());
  // Two taps bring the flashlight back to off while vibration stays on, so the holder built later
  // must show one white button and one gray one.
  sim.tap("flashMark");
  sim.tap("flashMark");
  EXPECT_FALSE(thegame::flashB);
  sim.tap("closeBtn");
  // A closed panel stays for 0.5 s. After 0.6 s it is gone, and the later search for "flashMark"
  // can't meet the old one.
  sim.advance(0.6f);
  thegame::sceneInt = 2;
  thegame::menuInt = 3;
  sim.advance(0.4f);
  EXPECT_EQ(sim.tint("vibrateBtn"), Color::white());
  EXPECT_EQ(sim.tint("flashBtn"), Color::gray());
  sim.tap("flashBtn");
  EXPECT_TRUE(thegame::flashB);
  EXPECT_EQ(sim.tint("flashBtn"), Color::white());
  sim.tap("settingsBtn");
  sim.advance(0.3f);
  EXPECT_TRUE(sim.world().find("flashMark")->require<SpriteRenderer>("mark").shown())
      << "the panel shows what the holder switched";
  sim.tap("flashMark");
  // The panel's tap changes the flag; the holder needs a frame to bring its own button's tint into
  // line.
  sim.frame();
  EXPECT_EQ(sim.tint("flashBtn"), Color::gray()) << "and the holder what the panel switches";
}

TEST(ClassicHolder, TheSettingsButtonOpensAndClosesThePanelAndEndsWhite) {
  ClassicSim sim;
  sim.toHolder(6);
  sim.tap("settingsBtn");
  EXPECT_TRUE(thegame::menuBool);
  EXPECT_EQ(sim.tint("settingsBtn"), Color::yellow());
  sim.advance(0.3f);
  EXPECT_EQ(sim.statesPlayed("Settings(Clone)"), (std::vector<std::string>{"start"}));
  sim.tap("settingsBtn");
  EXPECT_FALSE(thegame::menuBool);
  EXPECT_EQ(sim.tint("settingsBtn"), Color::white());
  // The record runs on from the opening, so "start" is still in it. A panel told to close twice
  // would add a second "exit".
  EXPECT_EQ(sim.statesPlayed("Settings(Clone)"), (std::vector<std::string>{"start", "exit"}));
  sim.advance(0.6f);
  EXPECT_FALSE(sim.has("Settings(Clone)"));
}

// However the panel closes, the button loses its yellow and the panel goes 0.5 s later.
TEST(ClassicHolder, ThePanelsOwnCloseButtonAndKeyCloseItToo) {
  ClassicSim sim;
  sim.toHolder(3);
  sim.tap("settingsBtn");
  sim.tap("closeBtn");
  EXPECT_FALSE(thegame::menuBool);
  // Here the panel itself clears menuBool, and the holder's button turns white on the next frame.
  // A tap on the button, as in the test above, whitens it at once.
  sim.frame();
  EXPECT_EQ(sim.tint("settingsBtn"), Color::white());
  sim.advance(0.5f);
  EXPECT_FALSE(sim.has("Settings(Clone)"));
  // The second round calls the components' methods directly, with no taps, and must end the same
  // way.
  gunInst& holder = *static_cast<gunInst*>(sim.world().findComponent("gunInst"));
  holder.switchSettings();
  sim.frame();
  Settings& panel = *static_cast<Settings*>(sim.world().findComponent("Settings"));
  panel.switchVibration();
  panel.switchFlash();
  EXPECT_TRUE(thegame::vibrateB);
  EXPECT_TRUE(thegame::flashB);
  panel.close();
  sim.advance(0.6f);
  EXPECT_FALSE(sim.has("Settings(Clone)"));
}

// While an old panel slides out a new one may open; each goes on its own.
TEST(ClassicHolder, APanelOpenedWhileTheOldOneClosesStays) {
  ClassicSim sim;
  sim.toHolder(1);
  sim.tap("settingsBtn");
  sim.tap("settingsBtn");
  sim.advance(0.2f);
  sim.tap("settingsBtn");
  ASSERT_TRUE(thegame::menuBool);
  EXPECT_EQ(sim.count("Settings(Clone)"), 2);
  // The old panel was closed 0.2 s before the new one opened. After another 0.5 s it is about 0.7
  // s past its closing and gone, while the new one must remain.
  sim.advance(0.5f);
  EXPECT_EQ(sim.count("Settings(Clone)"), 1);
  EXPECT_TRUE(thegame::menuBool);
  EXPECT_EQ(sim.tint("settingsBtn"), Color::yellow());
}

TEST(ClassicHolder, TheRangeButtonLeavesForTheRangeAndBackComesBack) {
  ClassicSim sim;
  sim.toHolder(9);
  sim.tap("rangeBtn");
  EXPECT_EQ(thegame::menuInt, 4);
  // The flag falls with the tap itself, before the range is built, so the cover can come up for
  // the whole wait.
  EXPECT_FALSE(thegame::loaded);
  sim.advance(0.4f);
  EXPECT_TRUE(sim.has("ShootingRange(Clone)"));
  EXPECT_FALSE(sim.has("GunHolder(Clone)"));
  sim.back();
  sim.advance(0.4f);
  EXPECT_EQ(thegame::menuInt, 3);
  EXPECT_FALSE(sim.has("ShootingRange(Clone)"));
  // sceneInt is still 9 after the visit to the range, so the holder is rebuilt with the ninth
  // entry.
  EXPECT_TRUE(sim.has("Magnum Colt 45(Clone)"));
  EXPECT_FALSE(sim.coverShown());
}

TEST(ClassicHolder, TheHoldersKeysWorkItsButtons) {
  ClassicSim sim;
  sim.toHolder(2);
  gunInst& holder = *static_cast<gunInst*>(sim.world().findComponent("gunInst"));
  holder.switchVibration();
  holder.switchFlash();
  EXPECT_TRUE(thegame::vibrateB);
  EXPECT_TRUE(thegame::flashB);
  EXPECT_EQ(sim.tint("vibrateBtn"), Color::white());
  holder.fire();
  // The press is given 0.05 s to reach the trigger; the release below shows in the record at once.
  sim.advance(0.05f);
  EXPECT_EQ(sim.statesPlayed("Gun/Tip/Body/trigger/Blade"),
            (std::vector<std::string>{"triggeranim"}));
  holder.fireUp();
  EXPECT_EQ(sim.statesPlayed("Gun/Tip/Body/trigger/Blade"),
            (std::vector<std::string>{"triggeranim", "triggeriddle"}));
  holder.backToWheel();
  EXPECT_EQ(thegame::menuInt, 2);
}

// The three flags are set before the shot, mainVibrate going to the main flow's own setting. The
// two numbers are the host calls expected from that one shot.
struct ShotCase {
  const char* name;
  bool flashB, vibrateB, mainVibrate;
  int flashes, vibrations;
};

// GoogleTest finds this by argument-dependent lookup and prints a case by its name instead of its
// raw bytes. It has to stay in the namespace of ShotCase.
void PrintTo(const ShotCase& c, std::ostream* os) {
  *os << c.name;
}

class ClassicShot : public ::testing::TestWithParam<ShotCase> {};

// The classic flow has no control panel: a live shot takes the flashlight and the vibration
// from the classic settings, and nothing is logged as an error.
TEST_P(ClassicShot, ALiveShotFlashesAndVibratesAsTheClassicSettingsSay) {
  const ShotCase& c = GetParam();
  ClassicSim sim;
  sim.toHolder(5);
  // The flags are set after the holder is built, so the shot must go by their present values and
  // not by those at the build.
  thegame::flashB = c.flashB;
  thegame::vibrateB = c.vibrateB;
  _gameControl::vibrate = c.mainVibrate;
  // Latch, loader, latch: the loader's tap puts in the cartridge that makes the shot a live one.
  sim.tap("Latch");
  sim.advance(0.5f);
  sim.tap("Loader");
  sim.advance(1.2f);
  sim.tap("Latch");
  sim.advance(0.5f);
  // Host calls made while loading must not count towards the shot's.
  sim.host().clear();
  sim.tap("trigger");
  sim.advance(0.3f);
  EXPECT_EQ(sim.soundsPlayed("Pucanj"), 1) << "a live shot";
  EXPECT_EQ(sim.host().count("Flash"), c.flashes);
  EXPECT_EQ(sim.host().count("Vibrate"), c.vibrations);
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
  sim.tap("backBtn");
  sim.advance(0.4f);
  EXPECT_EQ(sim.store().getInt("ukupnometkova", 0), 1) << "the shot is counted on leaving";
}

// The last row tells the two flows apart: a shot that read _gameControl::vibrate would vibrate
// once there instead of not at all.
INSTANTIATE_TEST_SUITE_P(Classic, ClassicShot,
                         ::testing::Values(ShotCase{"BothOn", true, true, false, 1, 1},
                                           ShotCase{"FlashlightOnly", true, false, false, 1, 0},
                                           ShotCase{"VibrationOnly", false, true, false, 0, 1},
                                           ShotCase{"MainFlowsVibrationDoesNotCount", false, false,
                                                    true, 0, 0}),
                         test::ByName());

// The main flow's chosen kind says nothing here: the holder's counter counts the revolver.
TEST(ClassicHolder, TheCounterCountsTheRevolversCartridges) {
  ClassicSim sim;
  _gameControl::revoBool = false;
  // Both sevens are in place before the holder is built. A counter that took its limit from the
  // main flow would show them instead of the 5 of revolver number 10.
  Control::GuiNum = 7;
  Control::brojmetkova = 7;
  sim.toHolder(10);
  TextLabel& counter = sim.world().find("Counter")->require<TextLabel>("text");
  EXPECT_EQ(counter.text(), "0/5");
  sim.tap("Latch");
  sim.advance(0.5f);
  sim.tap("Loader");
  sim.advance(1.2f);
  EXPECT_EQ(counter.text(), "1/5");
}

// The side panels sit in the screen's corners, on the wheel and in the holder, and stay there
// when the window changes shape.
TEST(ClassicScreensLayout, TheSidePanelsFollowTheCornersOfTheWindow) {
  for (int screen : {2, 3}) {
    ClassicSim sim;
    // The screens bear their menuInt numbers, 2 for the wheel and 3 for the holder.
    screen == 2 ? sim.toWheel() : sim.toHolder(1);
    for (Vec2 size : {Vec2{1280, 720}, Vec2{960, 720}, Vec2{2560, 1080}}) {
      sim.world().setScreenSize(size);
      sim.frame();
      // The view is 5 units high on each side of the centre, and its half width follows the
      // window's shape: 1280x720 gives 8.89, 960x720 gives 6.67 and 2560x1080 gives 11.85.
      const float halfWidth = 5.0f * size.x / size.y;
      const Vec3 left = sim.world().find("LeftPanel")->transform().position();
      const Vec3 right = sim.world().find("RightPanel")->transform().position();
      EXPECT_NEAR(left.x, -halfWidth, 1e-3f) << screen << " at " << size.x;
      EXPECT_NEAR(left.y, -5.0f, 1e-3f) << screen;
      EXPECT_NEAR(right.x, halfWidth, 1e-3f) << screen << " at " << size.x;
      EXPECT_NEAR(right.y, 5.0f, 1e-3f) << screen;
      EXPECT_FLOAT_EQ(right.z, -1.0f) << screen;
    }
  }
}

// The spin's clicks vibrate by the classic setting too.
TEST(ClassicHolder, ASpinVibratesByTheClassicSetting) {
  ClassicSim sim;
  sim.toHolder(4);
  thegame::vibrateB = true;
  sim.host().clear();
  sim.tap("Cylinder");
  sim.advance(0.2f);
  // How many clicks fall within 0.2 s is not fixed here, so one is enough.
  EXPECT_GE(sim.host().count("Vibrate"), 1);
  EXPECT_TRUE(sim.logged("vibCH2", LogLevel::Info));
}

}  // namespace
}  // namespace gunsim
