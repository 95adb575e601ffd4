// [classic] The classic screen machine: the title on the first frame, the loading cover, the
// screens' builds and destroys, the back key's ladder, the advertisement of each wheel build.
#include <gtest/gtest.h>

#include <algorithm>

#include "classic/menuSpin.h"
#include "classic/thegame.h"
#include "game/_gameControl.h"
#include "tests/classic/ClassicSim.h"

namespace gunsim {
namespace {

using test::ClassicSim;

// Spawn and destroy events in order, as "+name" and "-name".
std::vector<std::string> screens(const Sim& sim) {
  std::vector<std::string> out;
  for (const Event& e : sim.events())
    if (e.kind == EventKind::Spawn || e.kind == EventKind::Destroy)
      out.push_back((e.kind == EventKind::Spawn ? "+" : "-") + e.obj);
  return out;
}

TEST(ClassicScreens, TheTitleIsBuiltFromTheFirstFrameUnderTheLoadingCover) {
  // A plain Sim, because ClassicSim runs 0.3 s in its constructor and the frames watched here
  // would already be past.
  Sim sim;
  startScene(sim, "Classic");
  auto cover = [&] { return sim.world().find("Game")->require<SpriteRenderer>("sprite").shown(); };
  sim.frame();  // the scene's first frame
  EXPECT_EQ(thegame::menuInt, 1);
  EXPECT_EQ(sim.statesPlayed("Game/Logo"), (std::vector<std::string>{"logo anim"}));
  EXPECT_FALSE(thegame::loaded) << "the rebuild began on the first frame";
  sim.frame();
  EXPECT_TRUE(cover());
  EXPECT_TRUE(sim.spawned().empty()) << "built 0.2 s after the change";
  sim.advance(0.2f);
  EXPECT_EQ(sim.spawned(), (std::vector<std::string>{"StartMenu(Clone)"}));
  EXPECT_TRUE(thegame::loaded);
  // The cover trails the flag by a frame: loaded is already true above, and the cover drops on the
  // next frame.
  sim.frame();
  EXPECT_FALSE(cover());
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
}

// The seed varies the random first choice. Number 10 is in the holder's table but is outside the
// range of the starting choice.
TEST(ClassicScreens, TheChosenRevolverStartsBetweenOneAndNine) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Sim sim(seed);
    startScene(sim, "Classic");
    EXPECT_GE(thegame::sceneInt, 1) << "seed " << seed;
    EXPECT_LE(thegame::sceneInt, 9) << "seed " << seed;
  }
}

// Title, wheel, holder, wheel, title: each change destroys what its row says and builds one
// screen; the cover shows exactly while a screen is being built.
TEST(ClassicScreens, EachScreenReplacesThePreviousOneAndTheCoverFollowsLoaded) {
  ClassicSim sim;
  // Drops the title's own build from the record, so the list below begins with its removal.
  sim.clearRecords();
  sim.tap("playBtn");
  EXPECT_FALSE(thegame::loaded) << "the title's leaving shows the cover";
  int covered = 0;
  for (int i = 0; i < 120; ++i) {
    // Each frame sets the cover from the flag as it stood when the frame began, so the value is
    // taken before the frame runs.
    const bool loadedBefore = thegame::loaded;
    sim.frame();
    ASSERT_EQ(sim.coverShown(), !loadedBefore) << "frame " << i;
    covered += sim.coverShown();
  }
  // The count rests on 60 frames a second: 1.2 s makes 72 of the 120 frames, and the other 48 must
  // be uncovered.
  EXPECT_NEAR(covered, 72, 2) << "1 s of the title's leaving and 0.2 s of the build";
  ASSERT_EQ(thegame::menuInt, 2);
  // Set once the wheel is up, as toHolder does, so that the tap takes this number and builds
  // "S&W_M10".
  thegame::sceneInt = 5;
  sim.tap("wheelArea");
  sim.advance(0.5f);
  ASSERT_EQ(thegame::menuInt, 3);
  sim.back();
  sim.advance(0.5f);
  sim.back();
  sim.advance(0.5f);
  EXPECT_EQ(thegame::menuInt, 1);
  // The revolver has a "+" but no "-" of its own: it is the holder's child and goes with it, and
  // the record names just the holder.
  EXPECT_EQ(screens(sim),
            (std::vector<std::string>{"-StartMenu(Clone)", "+Menu(Clone)", "-Menu(Clone)",
                                      "+GunHolder(Clone)", "+S&W_M10(Clone)", "-GunHolder(Clone)",
                                      "+Menu(Clone)", "-Menu(Clone)", "+StartMenu(Clone)"}));
  EXPECT_FALSE(sim.coverShown());
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
}

// The second press falls in the middle of the 1 s the title takes to leave. Had it started a
// change of its own, a second wheel would be built about 1.2 s after it, well within the 2 s
// waited.
TEST(ClassicScreens, PlayPressedTwiceWithinTheSecondRebuildsOnce) {
  ClassicSim sim;
  sim.clearRecords();
  sim.tap("playBtn");
  sim.advance(0.5f);
  sim.tap("playBtn");
  sim.advance(2.0f);
  EXPECT_EQ(sim.spawned(), (std::vector<std::string>{"Menu(Clone)"}));
}

TEST(ClassicScreens, EveryWheelBuildAsksForOneAdvertisement13SecondsAfterTheChange) {
  ClassicSim sim;
  for (int build = 1; build <= 2; ++build) {
    sim.host().clear();
    thegame::menuInt = 2;
    // The request is pinned between 1.25 s and 1.35 s after the change. The 2 s that follow show
    // that it isn't repeated for the same build.
    sim.advance(1.25f);
    EXPECT_EQ(sim.host().count("Zazoriz_Reklame"), 0) << "build " << build;
    sim.advance(0.1f);
    EXPECT_EQ(sim.host().count("Zazoriz_Reklame"), 1) << "build " << build;
    sim.advance(2.0f);
    EXPECT_EQ(sim.host().count("Zazoriz_Reklame"), 1) << "build " << build;
    // Leaves the wheel, so that the next round's menuInt = 2 is a change again and brings a new
    // build.
    thegame::menuInt = 3;
    sim.advance(0.5f);
  }
  EXPECT_EQ(sim.countLogged("reklama"), 2);
  // With this flag off the wheel is still entered, but its request must not reach the host.
  thegame::globalScript = false;
  sim.host().clear();
  thegame::menuInt = 2;
  sim.advance(2.0f);
  EXPECT_EQ(sim.host().count("Zazoriz_Reklame"), 0) << "no host call while globalScript is off";
}

// Two changes within the wait build the later screen twice; the next change removes both.
TEST(ClassicScreens, TwoChangesWithinTheWaitBuildTwiceAndTheNextChangeClearsBoth) {
  ClassicSim sim;
  thegame::sceneInt = 3;
  thegame::menuInt = 2;
  // The changes come at 0 s and 0.1 s, so the builds fall due at 0.2 s and 0.3 s. By then menuInt
  // is 3 for both, and each builds a holder with its revolver; no wheel appears.
  sim.advance(0.1f);
  thegame::menuInt = 3;
  sim.advance(0.5f);
  EXPECT_EQ(sim.count("GunHolder(Clone)"), 2);
  EXPECT_EQ(sim.count("S&W_M36(Clone)"), 2);
  // One step back is a single change of screen, yet it has to remove both holders along with their
  // revolvers.
  sim.back();
  sim.advance(0.5f);
  EXPECT_EQ(thegame::menuInt, 2);
  EXPECT_EQ(sim.count("GunHolder(Clone)"), 0);
  EXPECT_EQ(sim.count("S&W_M36(Clone)"), 0);
  EXPECT_EQ(sim.count("Menu(Clone)"), 1);
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
}

TEST(ClassicScreens, WithVibrationOnEveryScreenChangeVibrates) {
  ClassicSim sim;
  thegame::vibrateB = true;
  sim.host().clear();
  thegame::menuInt = 2;
  // One frame is enough, since the vibration belongs to the change itself and not to the build 0.2
  // s later.
  sim.frame();
  EXPECT_EQ(sim.host().count("Vibrate"), 1);
  EXPECT_EQ(sim.host().calls().back().args, (std::vector<std::string>{""}));
  EXPECT_TRUE(sim.logged("vib2", LogLevel::Info));
}

// ---- The title ----------------------------------------------------------------------------------

TEST(ClassicTitle, HandsOverToTheHostAndLeavesForTheWheelUnderItsCaption) {
  ClassicSim sim;
  EXPECT_EQ(sim.tint("Pozadina"), Color::gray());
  EXPECT_EQ(sim.statesPlayed("Title"), (std::vector<std::string>{"iddle"}));
  for (const char* button : {"moreBtn", "rateBtn", "shareBtn"}) sim.tap(button);
  EXPECT_EQ(sim.host().count("more"), 1);
  EXPECT_EQ(sim.host().count("rate"), 1);
  EXPECT_EQ(sim.host().count("share"), 1);
  EXPECT_TRUE(sim.logged("share", LogLevel::Info));
  TextLabel& caption = sim.world().find("PlayText")->require<TextLabel>("text");
  EXPECT_EQ(caption.sortingLayer, "1000") << "over the loading cover";
  sim.tap("playBtn");
  EXPECT_EQ(sim.statesPlayed("Title"), (std::vector<std::string>{"iddle", "play"}));
  // The flag falls at the press while menuInt is still 1, so the cover is up during the title's
  // whole leaving.
  EXPECT_FALSE(thegame::loaded);
  sim.advance(0.9f);
  EXPECT_EQ(thegame::menuInt, 1);
  EXPECT_EQ(sim.tint("Pozadina"), Color::gray());
  // The two waits make 1.05 s, just past the 1 s after which the title hands over. At 0.9 s
  // neither the screen nor the background's tint may have changed.
  sim.advance(0.15f);
  EXPECT_EQ(thegame::menuInt, 2);
  EXPECT_EQ(sim.tint("Pozadina"), Color::white());
}

// The tip card turns a page at each touch: "1" to "9", then "9" again.
TEST(ClassicTitle, TheTipCardStepsThroughNineStatesAndStaysOnTheLast) {
  ClassicSim sim;
  // The card starts on "0", which is in the record too, so ten touches make eleven entries: nine
  // steps up to "9" and one touch that plays "9" again.
  for (int press = 1; press <= 10; ++press) sim.tap("tips");
  EXPECT_EQ(sim.statesPlayed("tips"),
            (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "9"}));
  EXPECT_TRUE(sim.world().find("tips")->findPath("page9")->activeSelf());
  EXPECT_FALSE(sim.world().find("tips")->findPath("page0")->activeSelf());
}

// ---- The back key -----------------------------------------------------------------------------

TEST(ClassicBack, OnTheTitleQuitsAProgramThatBeganInTheClassicScene) {
  ClassicSim sim;
  sim.back();
  EXPECT_TRUE(sim.app().quitRequested());
}

TEST(ClassicBack, OnTheTitleReturnsToTheMainMenuItWasEnteredFrom) {
  // The program has to begin in the main scene here. ClassicSim would start it in the classic one,
  // where the same key quits.
  Sim sim;
  startScene(sim, "Start");
  sim.advance(0.5f);
  sim.tap("classic");
  sim.advance(0.5f);
  ASSERT_EQ(sim.world().sceneName(), "Classic");
  ASSERT_TRUE(sim.world().find("StartMenu(Clone)"));
  sim.clearRecords();
  sim.back();
  sim.advance(0.5f);
  EXPECT_FALSE(sim.app().quitRequested());
  EXPECT_EQ(sim.world().sceneName(), "Start");
  EXPECT_EQ(sim.spawned(), (std::vector<std::string>{"Menu(Clone)"}));
  // Both flows build a screen called "Menu(Clone)", so the name alone does not tell which one came
  // up. The main menu is known by its "classic" button.
  EXPECT_TRUE(sim.world().find("Menu(Clone)")->findPath("classic"))
      << "the main menu, not the wheel";
  EXPECT_EQ(_gameControl::menuInt, 0);
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
}

TEST(ClassicBack, StepsAScreenDownFromTheWheelAndTheHolder) {
  ClassicSim sim;
  sim.toHolder(4);
  sim.back();
  EXPECT_EQ(thegame::menuInt, 2);
  // Lets the wheel be built before the key is pressed again; each press goes down one screen, from
  // 3 to 2 to 1.
  sim.advance(0.5f);
  sim.back();
  EXPECT_EQ(thegame::menuInt, 1);
  EXPECT_FALSE(sim.app().quitRequested());
}

// Each press closes one thing: the more-games panel first, then the key help, and with nothing
// left open the third press quits. The screen stays on the title throughout.
TEST(ClassicBack, ClosesTheMoreGamesPanelAndTheKeyHelpFirst) {
  ClassicSim sim;
  Object& more = *sim.world().find("Game")->findPath("MoregamesPanel");
  more.setActive(true);
  sim.tap("helpBtn");
  ASSERT_TRUE(sim.world().find("HelpPanel"));
  sim.back();
  EXPECT_FALSE(more.activeSelf());
  EXPECT_TRUE(sim.world().find("HelpPanel"));
  sim.back();
  EXPECT_FALSE(sim.world().find("HelpPanel"));
  EXPECT_EQ(thegame::menuInt, 1);
  EXPECT_FALSE(sim.app().quitRequested());
  sim.back();
  EXPECT_TRUE(sim.app().quitRequested());
}

TEST(ClassicBack, WithTheSettingsOpenOnlyClosesThem) {
  ClassicSim sim;
  sim.toWheel();
  sim.tap("settingsBtn");
  ASSERT_TRUE(thegame::menuBool);
  ASSERT_TRUE(sim.has("Settings(Clone)"));
  // Drops the "start" of the opening, so that a single "exit" is all the record may hold.
  sim.clearRecords();
  sim.back();
  EXPECT_FALSE(thegame::menuBool);
  EXPECT_EQ(thegame::menuInt, 2);
  EXPECT_EQ(sim.statesPlayed("Settings(Clone)"), (std::vector<std::string>{"exit"}))
      << "it slides out once";
  // The panel goes 0.5 s after closing: it is still there at 0.45 s and gone at 0.55 s. The wheel
  // beneath must outlast it, as the key was spent on the panel.
  sim.advance(0.45f);
  EXPECT_TRUE(sim.has("Settings(Clone)"));
  sim.advance(0.1f);
  EXPECT_FALSE(sim.has("Settings(Clone)"));
  EXPECT_TRUE(sim.has("Menu(Clone)"));
}

}  // namespace
}  // namespace gunsim
