// [desktop] The desktop host: what each host call does for a desktop player, the analytics
// file, and the callbacks it sends back to the game.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/host/DesktopHost.h"
#include "engine/base/Error.h"
#include "engine/core/Registry.h"
#include "tests/desktop/RecordingEffects.h"
#include "tests/support/CaseNames.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

// Stand-ins for the panel and the splash screen, which receive the host's callbacks.
struct guicontrol : Behaviour {
  // The arguments received, in order, so a test can check both the value and the number of
  // deliveries.
  std::vector<std::string> heard;
  void GivePremissionToCameraFromAS(const std::string& itsBool) { heard.push_back(itsBool); }
};
GUNSIM_REGISTER(guicontrol) {
  // Registers the method under its text name, which is how a callback from the host finds it.
  c.message("GivePremissionToCameraFromAS", &guicontrol::GivePremissionToCameraFromAS);
}

struct SplashLoad : Behaviour {
  int continues = 0;
  void nastaviContinueIzAS(const std::string&) { ++continues; }
};
GUNSIM_REGISTER(SplashLoad) {
  c.message("nastaviContinueIzAS", &SplashLoad::nastaviContinueIzAS);
}

// Sharing and rating use the first page, "More" the second.
const DesktopHost::Pages kPages{"https://store.test/gunsim", "https://store.test/publisher"};

// A world, recorded effects and the host under test, wired together. The host is built from the
// other two members, so it must stay declared after them.
struct Desktop {
  Sim sim;
  RecordingEffects effects;
  DesktopHost host{sim.world(), effects, sim.dataDir(), kPages};
  // The default is one empty argument, which is not the same as no arguments: callFlurry_single
  // throws when given an empty list.
  std::string call(const std::string& method, std::vector<std::string> args = {""}) {
    return host.call(method, args);
  }
  // One frame as the program runs it: callbacks first, then the world.
  void frame() {
    // poll delivers the callbacks queued by earlier calls. Tests that call sim.frame or sim.frames
    // directly run the world without delivering any.
    host.poll();
    sim.frame();
  }
};

// One host call with everything it may cause: effect lines, opened pages and the returned answer.
struct EffectCase {
  std::string method;
  std::vector<std::string> args;
  std::vector<std::string> effects;
  std::vector<std::string> opened;
  std::string answer;
};

class HostMethod : public ::testing::TestWithParam<EffectCase> {};

// No frame runs here, so the effects must come within the call. Whole lists are compared, which
// makes an extra effect a failure as well. Quitting must not be requested even by
// show_custom_exit, because its dialog is still unanswered.
TEST_P(HostMethod, HasTheEffectADesktopPlayerExpects) {
  const EffectCase& c = GetParam();
  Desktop d;
  EXPECT_EQ(d.call(c.method, c.args), c.answer);
  EXPECT_EQ(d.effects.lines, c.effects);
  EXPECT_EQ(d.sim.urls().opened, c.opened);
  EXPECT_FALSE(d.sim.app().quitRequested());
}

const std::string kShared = "clipboard Try the gun simulator: https://store.test/gunsim";
const std::string kCopied = "notice Link copied to the clipboard";

// Some methods exist in two spellings, such as Share and share, and both must act alike.
// HasCameraaPremission answers "false" as long as nothing has been allowed. prikaziContinue shows
// no effect at all, since its callback waits for the next poll.
INSTANTIATE_TEST_SUITE_P(
    Desktop, HostMethod,
    ::testing::Values(
        EffectCase{"Flash", {""}, {"flash 0.06"}, {}, ""},
        EffectCase{"Vibrate", {""}, {"shake 0.20 0.60"}, {}, ""},
        EffectCase{"Vibrate", {"2"}, {"shake 0.08 0.40"}, {}, ""},  // a shorter pulse
        EffectCase{"ShowBanner", {""}, {"status banner: shown"}, {}, ""},
        EffectCase{"HideBanner", {""}, {"status banner: hidden"}, {}, ""},
        EffectCase{
            "Zazoriz_Reklame", {""}, {"status Zazoriz_Reklame: 1 requested, none shown"}, {}, ""},
        EffectCase{"reklama_Home_NoAdmob",
                   {""},
                   {"status reklama_Home_NoAdmob: 1 requested, none shown"},
                   {},
                   ""},
        EffectCase{"Share", {""}, {kShared, kCopied}, {}, ""},
        EffectCase{"share", {""}, {kShared, kCopied}, {}, ""},
        EffectCase{"Rate", {""}, {}, {"https://store.test/gunsim"}, ""},
        EffectCase{"rate", {""}, {}, {"https://store.test/gunsim"}, ""},
        EffectCase{"More", {""}, {}, {"https://store.test/publisher"}, ""},
        EffectCase{"more", {""}, {}, {"https://store.test/publisher"}, ""},
        EffectCase{"show_custom_exit", {"str"}, {"dialog Quit the game? [Quit] [Cancel]"}, {}, ""},
        EffectCase{"HasCameraaPremission", {}, {}, {}, "false"},
        EffectCase{
            "RequestCameraPremission", {}, {"dialog Allow the flashlight? [Allow] [Deny]"}, {}, ""},
        EffectCase{"prikaziContinue", {""}, {}, {}, ""}),
    // The method, and its argument where one is given: "Vibrate_2".
    [](const auto& info) {
      std::string name = info.param.method;
      for (const std::string& arg : info.param.args)
        if (!arg.empty()) name += "_" + arg;
      return test::caseName(name);
    });

// The status text holds a running total, so after three calls the last value is 3. The single call
// to the other method must still read 1, which rules out a shared counter.
TEST(DesktopHost, AdRequestsAreCountedPerMethod) {
  Desktop d;
  for (int i = 0; i < 3; ++i) d.call("Zazoriz_Reklame");
  d.call("reklama_Home_NoAdmob");
  EXPECT_EQ(d.effects.status["Zazoriz_Reklame"], "3 requested, none shown");
  EXPECT_EQ(d.effects.status["reklama_Home_NoAdmob"], "1 requested, none shown");
}

// Returns the lines without their line ends, or an empty list if the file can't be opened.
std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(DesktopHost, AnalyticsEventsAreAppendedAsJsonLines) {
  Desktop d;
  d.call("callFlurry_single", {"Gun 7"});
  // Three frames at 60 per second take 0.05 seconds, which is the "time":0.050 expected of the
  // second event.
  d.sim.frames(3);
  d.call("callFlurry_single", {"say \"hi\" \\ back\nline\ttab\x01 \xc5\xa1"});
  EXPECT_EQ(d.host.analyticsFile(), d.sim.dataDir() / "analytics.jsonl");
  // The second event must follow the first and not replace it. Its expected text is split because
  // a raw string literal can't contain the \x escapes.
  EXPECT_EQ(readLines(d.host.analyticsFile()),
            (std::vector<std::string>{R"({"event":"Gun 7","frame":0,"time":0.000})",
                                      R"({"event":"say \"hi\" \\ back\nline\ttab\u0001 )"
                                      "\xc5\xa1"
                                      R"(","frame":3,"time":0.050})"}));
}

TEST(DesktopHost, AnAnalyticsFileThatCannotBeWrittenFailsTheCall) {
  Desktop d;
  std::filesystem::create_directories(d.host.analyticsFile());  // a folder in its place
  // A failed write must reach the caller as a GameError instead of losing the event silently.
  EXPECT_THROW(d.call("callFlurry_single", {"x"}), GameError);
}

// The parameter is the index of the button pressed in the permission dialog.
class PermissionAnswer : public ::testing::TestWithParam<int> {};

TEST_P(PermissionAnswer, IsRememberedAndSentBackToThePanel) {
  const int chosen = GetParam();  // 0 Allow, 1 Deny
  const std::string expected = chosen == 0 ? "true" : "false";
  Desktop d;
  auto& panel = d.sim.world().createObject("Panel").add<guicontrol>();
  d.frame();
  d.call("RequestCameraPremission", {});
  ASSERT_EQ(d.effects.dialogs.size(), 1u);
  EXPECT_EQ(d.call("HasCameraaPremission", {}), "false") << "not until answered";

  // The answer changes what the host reports at once, but the panel hears of it only when the next
  // frame polls.
  d.effects.dialogs[0].answer(chosen);
  EXPECT_EQ(d.call("HasCameraaPremission", {}), expected);
  EXPECT_TRUE(panel.heard.empty()) << "callbacks never come inside the call";
  d.frame();
  EXPECT_EQ(panel.heard, (std::vector<std::string>{expected}));
  EXPECT_TRUE(d.sim.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Desktop, PermissionAnswer, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Allow" : "Deny"; });

TEST(DesktopHost, ContinueReachesTheFirstLiveSplashScreenOnTheNextFrame) {
  Desktop d;
  // Created first, so it would be the first match if it weren't destroyed before the call.
  Object& gone = d.sim.world().createObject("OldSplash");
  gone.add<SplashLoad>();
  auto& splash = d.sim.world().createObject("Splash").add<SplashLoad>();
  d.frame();
  d.sim.world().destroy(gone);

  d.call("prikaziContinue");
  EXPECT_EQ(splash.continues, 0) << "not inside the call";
  d.frame();
  EXPECT_EQ(splash.continues, 1);
  // Another frame shows that the callback leaves the queue once delivered.
  d.frame();
  EXPECT_EQ(splash.continues, 1) << "delivered once";
}

TEST(DesktopHost, ACallbackWithNobodyToReceiveItIsAnError) {
  Desktop d;
  d.call("prikaziContinue");
  d.frame();
  // The failure is recorded in the Sim's error list and names the class that was looked for. It
  // isn't thrown out of the frame.
  ASSERT_EQ(d.sim.errors().size(), 1u);
  EXPECT_NE(d.sim.errors()[0].find("SplashLoad"), std::string::npos);
}

TEST(DesktopHost, TheExitDialogQuitsOnlyOnQuit) {
  // 1 is Cancel and 0 is Quit, in the order the dialog lists them. Each answer gets a fresh
  // Desktop, so neither can influence the other.
  for (int chosen : {1, 0}) {
    Desktop d;
    d.call("show_custom_exit", {"str"});
    ASSERT_EQ(d.effects.dialogs.size(), 1u);
    d.effects.dialogs[0].answer(chosen);
    EXPECT_EQ(d.sim.app().quitRequested(), chosen == 0) << chosen;
  }
}

TEST(DesktopHost, UnknownMethodsAndMissingArgumentsFailTheCall) {
  Desktop d;
  EXPECT_THROW(d.call("ShowInterstitial"), GameError);
  EXPECT_THROW(d.call("callFlurry_single", {}), GameError);
  // Rejected calls must leave no trace among the effects.
  EXPECT_TRUE(d.effects.lines.empty());
}

}  // namespace
}  // namespace gunsim
