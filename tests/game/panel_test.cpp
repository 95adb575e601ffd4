// [panel] The settings, the flashlight option with the camera permission, the gun messages, the
// menu items' animations and the splash screen, on the real scenes.
#include <gtest/gtest.h>

#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "game/_gameControl.h"
#include "game/_gunMenu.h"
#include "panel/guicontrol.h"
#include "pistol/Control.h"
#include "tests/support/GameContent.h"

namespace gunsim {
namespace {

// Calls the panel's handlers directly, by tap and by message, the way the host's answers come, and
// reads back the shared flags, the store, and the recorded host calls, errors, sounds and
// animation states. Flags and store change within the call, but the button tints follow in a later
// frame, so the tests step a frame before reading those. The gun menu tests add the handgun menu
// to the same set-up, while the splash tests start another scene in their own Sim.
class Panel : public ::testing::Test {
 protected:
  void SetUp() override {
    startScene(sim, "Start");
    sim.advance(0.5f);
  }
  guicontrol& panel() { return *guicontrol::Instance; }
  // Reads the check mark's own flag, so it answers even while the settings panel around it is
  // closed.
  bool checkShown() {
    return panel().object().findPath("SettingsPanel/flashBtn/check1")->activeSelf();
  }
  Sim sim;
};

TEST_F(Panel, WithoutThePermissionTheFlashlightCannotStayOn) {
  sim.store().setInt("FlashUkljucen", 1);
  sim.host().answer("HasCameraaPremission", "false");
  panel().provereZaFlash();
  EXPECT_EQ(panel().FlashTurnedOn, 0);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(sim.store().getInt("FlashUkljucen", -1), 0);
  EXPECT_FALSE(checkShown());
  sim.host().answer("HasCameraaPremission", "true");
  // The refusal wrote 0 to the store, so the option has to be turned on again before the second
  // check.
  sim.store().setInt("FlashUkljucen", 1);
  panel().provereZaFlash();
  EXPECT_EQ(panel().FlashTurnedOn, 1);
  EXPECT_TRUE(checkShown());
}

TEST_F(Panel, InADevelopmentRunTheHostIsNeverAskedAndTheOptionIsOff) {
  sim.app().setDevelopmentRun(true);
  sim.store().setInt("FlashUkljucen", 1);
  // Drops the calls made while the scene started, so an empty list means that neither handler
  // asked.
  sim.host().clear();
  panel().provereZaFlash();
  panel().flash();
  EXPECT_TRUE(sim.host().calls().empty());
  EXPECT_FALSE(guicontrol::hasCameraPremission);
  EXPECT_EQ(panel().FlashTurnedOn, 0);
}

// Without the permission a press only sends the request; the option turns on when the host's
// answer comes back as a message. "TRUE" is accepted in capitals, while text that is not a boolean
// logs an error and leaves the flag as it was.
TEST_F(Panel, TheFlashButtonAsksForThePermissionAndTheAnswerTurnsTheOptionOn) {
  panel().flash();
  EXPECT_EQ(sim.host().count("RequestCameraPremission"), 1);
  EXPECT_TRUE(sim.logged("RequestCameraPremission      AskForCameraPremission", LogLevel::Info));
  Object& panelObject = panel().object();
  panelObject.sendMessage("GivePremissionToCameraFromAS", std::string("TRUE"));
  EXPECT_TRUE(guicontrol::hasCameraPremission);
  EXPECT_EQ(panel().FlashTurnedOn, 1);
  EXPECT_EQ(sim.store().getInt("FlashUkljucen"), 1);
  EXPECT_TRUE(checkShown());
  panel().flash();  // with the permission the button toggles
  EXPECT_EQ(panel().FlashTurnedOn, 0);
  EXPECT_FALSE(checkShown());
  panelObject.sendMessage("GivePremissionToCameraFromAS", std::string("maybe"));
  EXPECT_TRUE(guicontrol::hasCameraPremission) << "a non-boolean answer changes nothing";
  EXPECT_EQ(sim.errors().back(), "String was not recognized as a valid Boolean: maybe");
}

TEST_F(Panel, AFailingPermissionRequestIsCaught) {
  sim.host().fail("RequestCameraPremission");
  panel().flash();
  EXPECT_FALSE(guicontrol::hasCameraPremission);
  EXPECT_EQ(sim.errors().back(), "host call RequestCameraPremission failed");
}

TEST_F(Panel, TogglesFlipTheSharedFlagsAndBurstResetsItsRate) {
  panel().ammo();
  panel().vibr();
  panel().slow();
  panel().mirror();
  EXPECT_TRUE(_gameControl::ammo);
  EXPECT_TRUE(_gameControl::vibrate);
  EXPECT_TRUE(_gameControl::slowmo);
  EXPECT_TRUE(_gameControl::mirror);
  EXPECT_TRUE(Control::mirotrig);
  panel().rafal();
  panel().rafalFast();
  EXPECT_FLOAT_EQ(Control::rafalFloat, 0.07f);
  panel().rafal();
  EXPECT_FALSE(_gameControl::rafal);
  EXPECT_FLOAT_EQ(Control::rafalFloat, 0.15f) << "turning burst off resets the rate";
  // ammo, vibr, slow, mirror, rafal, rafalFast and rafal again: 7 calls, 7 clicks.
  EXPECT_EQ(sim.soundsPlayed("SwitchAudio"), 7) << "one click per handler";
}

TEST_F(Panel, SettingsLayoutsFollowTheGunKindAndTheTogglesShowTheirState) {
  panel().settings();
  EXPECT_TRUE(guicontrol::settingsBool);
  EXPECT_EQ(sim.statesPlayed("Panel").back(), "settings");
  sim.frame();
  auto tint = [&](const char* button) {
    return sim.world().findObject(button)->get<SpriteRenderer>()->color;
  };
  EXPECT_EQ(tint("ammoBtn"), Color::gray());
  EXPECT_EQ(tint("flashBtn"), Color::gray());
  panel().object().sendMessage("GivePremissionToCameraFromAS", std::string("true"));
  sim.frame();
  EXPECT_EQ(tint("flashBtn"), Color::white()) << "the flashlight option reads the panel's field";
  sim.tap("ammoBtn");
  EXPECT_TRUE(_gameControl::ammo);
  sim.frame();
  EXPECT_EQ(tint("ammoBtn"), Color::white());
  // Turning burst on with the settings open switches to the layout that shows the rates.
  panel().rafal();
  EXPECT_EQ(sim.statesPlayed("Panel").back(), "setRafal");
  sim.frame();
  EXPECT_EQ(tint("rateNormBtn"), Color::white());
  EXPECT_EQ(tint("rateFastBtn"), Color::gray());
  _gameControl::revoBool = true;
  panel().settings();
  EXPECT_EQ(sim.statesPlayed("Panel").back(), "settingRev");
  panel().settingsOff();
  EXPECT_FALSE(guicontrol::settingsBool);
}

TEST_F(Panel, GunButtonsSendTheirMessagesToTheGun) {
  // A bare object by the gun's name has no handler, so the logged error shows which message the
  // panel sent and to whom.
  Object& telo = sim.world().createObject("Telo");
  panel().shot();
  EXPECT_TRUE(Control::okidacOn) << "the flag is set before the lookup";
  EXPECT_EQ(sim.errors().back(), "SendMessage OkidacGui has no receiver on Telo!");
  sim.world().destroy(telo);
  // After this frame nothing by that name is left, so the next button fails at the lookup and not
  // at the delivery.
  sim.frame();
  panel().object().sendMessage("repetir");
  EXPECT_FALSE(Control::okidacOn);
  EXPECT_EQ(sim.errors().back(), "missing object Telo")
      << "no gun on screen: an error, nothing else";
}

TEST_F(Panel, TheMainMenuPickerKnowsItsChoicesByName) {
  sim.tap("revolver");
  EXPECT_TRUE(_gameControl::revoBool);
  EXPECT_EQ(_gameControl::menuInt, 2);
  EXPECT_EQ(sim.soundsPlayed("ClipAudio"), 1);
}

class GunMenuItems : public Panel {
 protected:
  void SetUp() override {
    // Must come first: the tap needs the main menu that it builds.
    Panel::SetUp();
    sim.tap("handgun");
    sim.advance(0.5f);
  }
};

// Going up, the new item plays "in" and the old one "out"; going down, they play "enter" and
// "exit".
TEST_F(GunMenuItems, StepsPlayTheirEntryAndExitStates) {
  _gameControl::gunNum = 2;
  // Lets the menu settle on item 2; clearing the records then leaves only what the step plays.
  sim.frames(2);
  sim.clearRecords();
  sim.world().findObject("HandgunMenu(Clone)")->sendMessage("gunPlus");
  sim.frame();
  EXPECT_EQ(sim.statesPlayed("item3"), (std::vector<std::string>{"in"}));
  EXPECT_EQ(sim.statesPlayed("item2"), (std::vector<std::string>{"out"}));
  sim.clearRecords();
  sim.world().findObject("HandgunMenu(Clone)")->sendMessage("gunMinus");
  sim.frame();
  EXPECT_EQ(sim.statesPlayed("item2"), (std::vector<std::string>{"enter"}));
  EXPECT_EQ(sim.statesPlayed("item3"), (std::vector<std::string>{"exit"}));
  sim.advance(0.6f);
  EXPECT_EQ(sim.statesPlayed("item2/caption").back(), "txtanim");
  EXPECT_FALSE(sim.world().findObject("item3")->get<SpriteRenderer>()->shown())
      << "hidden 0.2 s after leaving";
}

TEST_F(GunMenuItems, APickWhileTheSettingsAreOpenDoesNothing) {
  panel().settings();
  sim.frame();
  guicontrol::settingsBool = true;
  // Sent straight to the item, so that its own answer to the settings flag is tested and not what
  // a tap would hit.
  sim.world().findObject("item1")->sendMessage("onPointerUp");
  sim.advance(0.5f);
  EXPECT_EQ(_gameControl::menuInt, 1);
  guicontrol::settingsBool = false;
  sim.world().findObject("item1")->sendMessage("onPointerUp");
  EXPECT_EQ(sim.statesPlayed("item1").back(), "down");
  sim.advance(0.26f);
  EXPECT_EQ(_gameControl::menuInt, 3);
}

// The bar stands at 0.02 after the first frame and gains 0.01 a frame: 0.02 + 50 × 0.01 = 0.52. It
// reaches 0.99 after 47 more and stays there, so the rest of the 200 frames would show a second
// request to go on.
TEST(Splash, FillsTheBarAndAsksToGoOnExactlyOnce) {
  Sim sim;
  startScene(sim, "Splash");
  sim.frame();  // the splash starts
  EXPECT_EQ(sim.host().count("HideBanner"), 1);
  ASSERT_TRUE(sim.world().find("fill")) << (sim.errors().empty() ? "" : sim.errors()[0]);
  auto& bar = *sim.world().findObject("fill")->get<Image>();
  EXPECT_NEAR(bar.fillAmount, 0.02f, 1e-4);
  sim.frames(50);
  EXPECT_NEAR(bar.fillAmount, 0.52f, 1e-4);
  sim.frames(200);
  EXPECT_NEAR(bar.fillAmount, 0.99f, 1e-4);
  EXPECT_EQ(sim.host().count("prikaziContinue"), 1);
  EXPECT_EQ(sim.countLogged("1.Kolko puta zove"), 1);
  EXPECT_EQ(sim.countLogged("2.Kolko puta zove"), 1);
  EXPECT_EQ(sim.world().sceneName(), "Splash") << "no time-out: it waits for the host";
  sim.world().findObject("Splash")->sendMessage("nastaviContinueIzAS", std::string(""));
  sim.advance(0.2f);
  EXPECT_EQ(sim.world().sceneName(), "Start");
}

TEST(Splash, ADevelopmentRunShowsTheContinueButtonInstead) {
  Sim sim;
  sim.app().setDevelopmentRun(true);
  startScene(sim, "Splash");
  // More than the 98 frames the bar takes to stop in the test above.
  sim.frames(120);
  EXPECT_EQ(sim.host().count("prikaziContinue"), 0);
  ASSERT_TRUE(sim.world().find("ContinueBtn"));
  sim.tap("ContinueBtn");
  sim.frame();
  EXPECT_EQ(sim.world().sceneName(), "Start");
}

}  // namespace
}  // namespace gunsim
