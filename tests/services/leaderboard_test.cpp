// [services] The bullet total, its reports, the sign-in button and its avatar, the test panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/components/SpriteRenderer.h"
#include "engine/core/Registry.h"
#include "services/_gplay.h"
#include "services/testPlay.h"
#include "tests/support/CaseNames.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

// The sign-in button as the scene has it: an image and a first child with the text.
TextLabel& addButton(Sim& sim) {
  // The object's name matters: the button is looked up by it, both by buttonImage below and by the
  // code under test. The label is returned because most checks read its text.
  Object& button = sim.world().createObject("btn_GPlogin");
  button.add<Image>();
  return sim.world().createObject("Text", &button).add<TextLabel>();
}

Image& buttonImage(Sim& sim) {
  return *sim.world().findObject("btn_GPlogin")->get<Image>();
}

// Adding the component does not yet run its start; that comes with the next frame. Tests therefore
// fill the store first, add this, and then run a frame.
_gplay& addGplay(Sim& sim) {
  return sim.world().createObject("GPlay").add<_gplay>();
}

// Counts the looks at the avatar, and when they happened.
class AvatarWatch final : public GameServices {
 public:
  // Wraps another GameServices and passes every call on, so the inner one still decides sign-in,
  // reports and avatar. Both references are kept, not owned, and must outlive the watch.
  AvatarWatch(GameServices& inner, World& world) : inner_(inner), world_(world) {}
  void activate() override { inner_.activate(); }
  void signIn(std::function<void(bool)> done) override { inner_.signIn(std::move(done)); }
  bool signedIn() const override { return inner_.signedIn(); }
  std::string playerName() const override { return inner_.playerName(); }
  std::shared_ptr<Texture> avatar() const override {
    // World time, not wall time, so the gaps between looks can be compared with the routine's
    // waits.
    looks.push_back(world_.time().time);
    return inner_.avatar();
  }
  void reportScore(int64_t s, const std::string& b, std::function<void(bool)> d) override {
    inner_.reportScore(s, b, std::move(d));
  }
  void showLeaderboard(const std::string& b) override { inner_.showLeaderboard(b); }
  void showAllLeaderboards() override { inner_.showAllLeaderboards(); }
  void signOut() override { inner_.signOut(); }
  void poll() override { inner_.poll(); }

  // Mutable because avatar() is const in the interface and still has to record the call.
  mutable std::vector<double> looks;

 private:
  GameServices& inner_;
  World& world_;
};

TEST(ServicesLeaderboard, StartLoadsTheStoredTotalAndReportsIt) {
  Sim sim;
  sim.store().setInt("ukupnometkova", 41);
  addGplay(sim);
  sim.frame();
  EXPECT_EQ(_gplay::ukupnometkova, 41);
  EXPECT_EQ(sim.gameServices().activations, 1);
  ASSERT_EQ(sim.gameServices().reports.size(), 1u);
  EXPECT_EQ(sim.gameServices().reports[0].score, 41);
  EXPECT_EQ(sim.gameServices().reports[0].leaderboard, _gplay::leaderboardId);
}

TEST(ServicesLeaderboard, AnAbsentTotalStartsAtZero) {
  Sim sim;
  // The total is static and can hold a value from before. Start has to replace this 7 with 0
  // instead of keeping or reporting it.
  _gplay::ukupnometkova = 7;
  addGplay(sim);
  sim.frame();
  EXPECT_EQ(_gplay::ukupnometkova, 0);
  // The default of -1 tells a stored 0 from a missing key, so this proves that start wrote the
  // zero back.
  EXPECT_EQ(sim.store().getInt("ukupnometkova", -1), 0);
}

// What start finds stored: a whole number of any type is the total; anything else is set aside
// with a warning, never read as 0 over a total the player had.
TEST(ServicesLeaderboard, StartReadsAStoredTotalOfAnyTypeAndSetsAsideWhatIsNoCount) {
  // `total` is what start should arrive at and write back as an integer. `setAside` says whether
  // the stored value should instead be kept under another key with one warning.
  struct Case {
    Setting stored;
    std::int64_t total;
    bool setAside;
  };
  const Case cases[] = {
      {std::int64_t{123}, 123, false},
      {std::string("123"), 123, false},
      {std::int64_t{1} << 40, std::int64_t{1} << 40, false},
      {std::string("lots"), 0, true},
      {std::int64_t{-3}, 0, true},
  };
  // A new Sim for each row gives it an empty store and log, so a warning or a set-aside value from
  // one row cannot count in the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    Sim sim;
    sim.store().set("ukupnometkova", c.stored);
    addGplay(sim);
    sim.frame();
    EXPECT_EQ(_gplay::ukupnometkova, c.total);
    // Compares the Setting itself, not just its number: the text "123" must have been written back
    // as the integer 123.
    EXPECT_EQ(sim.store().get("ukupnometkova"), Setting{c.total});
    // The rejected value is kept unchanged and in its own type: "lots" stays text and -3 stays an
    // integer. For accepted rows the key must be absent.
    EXPECT_EQ(sim.store().get("ukupnometkova.broken-1"),
              c.setAside ? std::optional<Setting>(c.stored) : std::nullopt);
    const auto warnings = std::count_if(sim.log().begin(), sim.log().end(), [](const LogLine& l) {
      return l.level == LogLevel::Warning;
    });
    EXPECT_EQ(warnings, c.setAside ? 1 : 0);
  }
}

// The guns count through countShot: the total never wraps into the negative.
TEST(ServicesLeaderboard, TheTotalStopsAtTheLargestCount) {
  // Starting one below the limit, the first shot reaches it and the second must leave it there.
  // Adding 1 to the largest int64 would be signed overflow, which is undefined in C++.
  const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  _gplay::ukupnometkova = largest - 1;
  _gplay::countShot();
  EXPECT_EQ(_gplay::ukupnometkova, largest);
  _gplay::countShot();
  EXPECT_EQ(_gplay::ukupnometkova, largest);
}

// The program's end stores the total only once start has read it, so an end on the splash keeps
// the stored one.
TEST(ServicesLeaderboard, TheEndStoresTheTotalOnlyOnceItWasLoaded) {
  Sim sim;
  sim.store().setCount("ukupnometkova", 100);
  // No _gplay has started yet, so this call must leave the 100 alone rather than write whatever
  // the static total holds.
  _gplay::storeTotal(sim.world());
  EXPECT_EQ(sim.store().takeCount("ukupnometkova"), 100);
  addGplay(sim);
  sim.frame();
  _gplay::countShot();
  // Now start has read the 100 and one shot has been counted, so the same call writes 101.
  _gplay::storeTotal(sim.world());
  EXPECT_EQ(sim.store().takeCount("ukupnometkova"), 101);
}

class UpdateScoreRuns : public ::testing::TestWithParam<bool> {};

TEST_P(UpdateScoreRuns, StoresWithoutSavingAndReportsOutsideADevelopmentRun) {
  const bool developmentRun = GetParam();
  Sim sim;
  sim.app().setDevelopmentRun(developmentRun);
  _gplay::ukupnometkova = 1234;
  // Called without any _gplay object in the world: UpdateScore is static and needs just the world,
  // its store and its services.
  _gplay::UpdateScore(sim.world());

  EXPECT_EQ(sim.store().getInt("ukupnometkova", -1), 1234);
  // The value is set in the store, but the store is not asked to save. Exactly one Store event
  // below shows that nothing else was written along with it.
  EXPECT_EQ(sim.store().saves, 0);
  auto stored = sim.events(EventKind::Store);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].text, "ukupnometkova");
  EXPECT_EQ(stored[0].value, 1234);
  // A development run still stores its total but sends no report, which keeps test shooting off
  // the leaderboard.
  EXPECT_EQ(sim.gameServices().reports.size(), developmentRun ? 0u : 1u);
  if (!developmentRun) {
    EXPECT_EQ(sim.gameServices().reports[0].score, 1234);
  }
}

INSTANTIATE_TEST_SUITE_P(Services, UpdateScoreRuns, ::testing::Bool(),
                         test::eitherName("DevelopmentRun", "PlayerRun"));

TEST(ServicesLeaderboard, AFailedReportIsIgnoredAndTheNextCarriesTheNewTotal) {
  Sim sim;
  sim.gameServices().reportSucceeds = false;
  _gplay::ukupnometkova = 3;
  _gplay::UpdateScore(sim.world());
  // Completions arrive on the frame loop, so this frame delivers the failure before the next
  // report is made.
  sim.frame();
  _gplay::ukupnometkova = 4;
  _gplay::UpdateScore(sim.world());
  sim.frame();
  // Two reports, not three: the failed 3 is not sent again, since the 4 that follows already
  // includes it.
  ASSERT_EQ(sim.gameServices().reports.size(), 2u);
  EXPECT_EQ(sim.gameServices().reports[1].score, 4);
  EXPECT_TRUE(sim.errors().empty());
}

TEST(ServicesLeaderboard, TheButtonFollowsSignInAndSignOut) {
  Sim sim;
  sim.gameServices().name = "Mira";
  TextLabel& text = addButton(sim);
  _gplay& gplay = addGplay(sim);
  sim.frame();
  EXPECT_EQ(text.text(), "") << "nothing is drawn before the first sign-in completes";

  sim.gameServices().completeSignIn(true);
  EXPECT_EQ(text.text(), "SIGN OUT \n Mira");

  // One message serves both directions. Signed in, it signs out and redraws at once; signed out,
  // it asks for a sign-in and the text waits for the answer.
  gplay.object().sendMessage("gps_login_logoff");
  EXPECT_EQ(sim.gameServices().signOuts, 1);
  EXPECT_EQ(text.text(), "SIGN IN") << "signing out refreshes at once";

  gplay.object().sendMessage("gps_login_logoff");
  EXPECT_EQ(text.text(), "SIGN IN") << "until the sign-in completes";
  sim.frames(5);
  EXPECT_EQ(text.text(), "SIGN IN");
  sim.gameServices().completeSignIn(true);
  EXPECT_EQ(text.text(), "SIGN OUT \n Mira");
}

TEST(ServicesLeaderboard, AFailedSignInStillRefreshesTheButton) {
  Sim sim;
  TextLabel& text = addButton(sim);
  // A text that no refresh would write, so that "SIGN IN" at the end proves the failed sign-in
  // redrew the button.
  text.setText("old");
  addGplay(sim);
  sim.frame();
  sim.gameServices().completeSignIn(false);
  EXPECT_EQ(text.text(), "SIGN IN");
}

TEST(ServicesLeaderboard, AMissingButtonIsIgnored) {
  Sim sim;
  _gplay& gplay = addGplay(sim);
  sim.frame();
  sim.gameServices().completeSignIn(true);
  sim.frame();
  EXPECT_TRUE(sim.errors().empty());
  // A missing button stops neither the refresh nor the search: the routine is running although
  // there is no image to put an avatar on.
  EXPECT_EQ(gplay.runningRoutines("KeepCheckingAvatar"), 1) << "the avatar is still looked for";
}

TEST(ServicesLeaderboard, ASignInThatCompletesAfterTheObjectIsGoneChangesNothing) {
  Sim sim;
  TextLabel& text = addButton(sim);
  _gplay& gplay = addGplay(sim);
  sim.frame();
  // The frame after this lets the destruction take effect while the sign-in is still pending. The
  // service then calls back with the object gone, and the callback must notice that before it
  // touches anything.
  sim.world().destroy(gplay.object());
  sim.frame();
  sim.gameServices().completeSignIn(true);
  sim.frame();
  EXPECT_EQ(text.text(), "");
  EXPECT_TRUE(sim.errors().empty());
}

TEST(ServicesLeaderboard, WithoutAnAvatarItIsLookedFor20TimesOver10Seconds) {
  Sim sim;
  AvatarWatch watch(sim.gameServices(), sim.world());
  // Put in place before _gplay is added, so that the first look is counted too. The Sim's own
  // services stay behind it, and the settings made on them below still apply.
  sim.world().services().gameServices = &watch;
  addButton(sim);
  std::shared_ptr<Sprite> before = buttonImage(sim).sprite;
  sim.gameServices().autoComplete = true;  // the sign-in completes on the second frame
  _gplay& gplay = addGplay(sim);
  sim.advance(15);

  ASSERT_EQ(watch.looks.size(), 20u);
  // Twenty looks have 19 gaps between them. At 0.5 s each that is 9.5 s, and even a frame of
  // lateness in every gap stays under 10.
  EXPECT_LT(watch.looks.back() - watch.looks.front(), 10.0);
  for (size_t i = 1; i < watch.looks.size(); ++i)
    EXPECT_GE(watch.looks[i] - watch.looks[i - 1], 0.5 - 1e-6);
  // The search has ended by itself after its last look and is not left waiting for an avatar.
  EXPECT_EQ(gplay.runningRoutines("KeepCheckingAvatar"), 0);
  EXPECT_EQ(buttonImage(sim).sprite, before) << "the button keeps its image";
}

// `shown` tells whether the avatar should have reached the button by the end of the test.
struct AvatarCase {
  float appearsAfter;  // seconds after the sign-in completes; negative: already there
  bool shown;
};

class AvatarArrival : public ::testing::TestWithParam<AvatarCase> {};

TEST_P(AvatarArrival, TheAvatarReplacesTheButtonImageIfItComesInTime) {
  // A step of 1/64 s is exact in binary floating point, so 32 frames make 0.5 s without rounding
  // and the cases close to the last look stay on their side of it.
  Sim sim(1, 1.0f / 64);  // waits of 0.5 s land exactly on frames
  addButton(sim);
  auto avatar = Texture::make(48, 32, "avatar");
  addGplay(sim);
  sim.gameServices().autoComplete = true;
  // Set before the frames below, so the first look already finds it. The other cases begin with no
  // avatar and get one later.
  if (GetParam().appearsAfter < 0) sim.gameServices().avatarImage = avatar;
  sim.frames(2);  // started, then signed in
  if (GetParam().appearsAfter >= 0) {
    sim.advance(GetParam().appearsAfter);
    sim.gameServices().avatarImage = avatar;
  }
  // Longer than the whole search, so whatever the case, it has either found the avatar or given up
  // by now.
  sim.advance(12);

  std::shared_ptr<Sprite> sprite = buttonImage(sim).sprite;
  if (!GetParam().shown) {
    // addButton gives the image no sprite, so null here means the button was left as it was.
    EXPECT_EQ(sprite, nullptr);
    return;
  }
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture, avatar);
  // The sprite covers the whole 48 by 32 texture, with its pivot in the middle.
  EXPECT_EQ(sprite->rect, (Rect{0, 0, 48, 32}));
  EXPECT_EQ(sprite->pivot, (Vec2{0.5f, 0.5f}));
}

// Looks come at 0, 0.5, 1.0 and so on, the 20th at 19 times 0.5, or 9.5 s. An avatar that appears
// at 3.2 s is found at 3.5 s; one that appears at 9.75 s has missed the last look.
INSTANTIATE_TEST_SUITE_P(Services, AvatarArrival,
                         ::testing::Values(AvatarCase{-1, true},     // there at sign-in
                                           AvatarCase{3.2f, true},   // found at the next look
                                           AvatarCase{9.25f, true},  // the 20th look, at 9.5 s
                                           AvatarCase{9.75f, false}),
                         [](const auto& info) {
                           const float after = info.param.appearsAfter;
                           // The negative value is a marker, not a time, and gets a name of its
                           // own. The others print their seconds, so 9.25 becomes "After9_25s".
                           return after < 0 ? std::string("AtSignIn")
                                            : test::caseName("After", after, "s");
                         });

TEST(ServicesLeaderboard, EachRefreshStartsItsOwnAvatarSearch) {
  Sim sim;
  _gplay& gplay = addGplay(sim);
  sim.frame();
  // The sign-in is left open throughout, so the searches counted here come from the two direct
  // calls.
  gplay.gps_drawGraphic();
  sim.advance(4);
  gplay.gps_drawGraphic();
  EXPECT_EQ(gplay.runningRoutines("KeepCheckingAvatar"), 2);
  // Now 11 s after the first call and 7 s after the second: the first search is past its 20 looks,
  // the second is not. Another 4 s take the second to 11 s as well.
  sim.advance(7);
  EXPECT_EQ(gplay.runningRoutines("KeepCheckingAvatar"), 1) << "the first gave up on its own";
  sim.advance(4);
  EXPECT_EQ(gplay.runningRoutines("KeepCheckingAvatar"), 0);
}

class ShowLeaderboard : public ::testing::TestWithParam<bool> {};

TEST_P(ShowLeaderboard, OpensTheViewOutsideADevelopmentRunAndLogsAlways) {
  const bool developmentRun = GetParam();
  Sim sim;
  sim.app().setDevelopmentRun(developmentRun);
  _gplay& gplay = addGplay(sim);
  sim.frame();
  gplay.object().sendMessage("showleaderboard");
  // The log line is expected in both kinds of run; what differs is whether the service is asked to
  // open the view.
  EXPECT_EQ(sim.countLogged("gps_showLeaderboard"), 1);
  if (developmentRun)
    EXPECT_TRUE(sim.gameServices().shown.empty());
  else
    EXPECT_EQ(sim.gameServices().shown, (std::vector<std::string>{_gplay::leaderboardId}));
}

INSTANTIATE_TEST_SUITE_P(Services, ShowLeaderboard, ::testing::Bool(),
                         test::eitherName("DevelopmentRun", "PlayerRun"));

// ---- testPlay ----

testPlay& addPanel(Sim& sim) {
  auto& panel = sim.world().createObject("TestPanel").add<testPlay>();
  // The panel reports to the board named in its own field, not to _gplay::leaderboardId, so a
  // distinct name shows which of the two was used.
  panel.leaderboard = "board_x";
  return panel;
}

TEST(ServicesTestPanel, LogInLogsTheOutcome) {
  for (bool success : {true, false}) {
    Sim sim;
    addPanel(sim).object().sendMessage("LogIn");
    // Neither line may appear before the service has answered, so the outcome is logged by the
    // completion and not by the request.
    EXPECT_EQ(sim.countLogged("Login Sucess") + sim.countLogged("Login failed"), 0);
    sim.gameServices().completeSignIn(success);
    EXPECT_EQ(sim.countLogged(success ? "Login Sucess" : "Login failed"), 1) << success;
    EXPECT_EQ(sim.countLogged(success ? "Login failed" : "Login Sucess"), 0) << success;
  }
}

// The first two fields set the scene and the rest are the expected results: how many reports were
// made, which views were opened, and how many failure lines were logged.
struct AddScoreCase {
  bool signedIn;
  bool reportSucceeds;
  size_t reports;
  std::vector<std::string> shown;
  int failLines;
};

class AddScore : public ::testing::TestWithParam<AddScoreCase> {};

TEST_P(AddScore, ReportsTheFixedScoreWhenSignedIn) {
  const AddScoreCase& c = GetParam();
  Sim sim;
  testPlay& panel = addPanel(sim);
  if (c.signedIn) sim.gameServices().completeSignIn(true);
  // Set before the message, since it decides how the report that the message triggers will end.
  sim.gameServices().reportSucceeds = c.reportSucceeds;
  panel.object().sendMessage("OnAddScoreToLeaderBorad");
  sim.frame();  // completions come on the frame loop
  ASSERT_EQ(sim.gameServices().reports.size(), c.reports);
  // Signed out, there is no report, and reading element 0 of the empty list would be undefined.
  if (c.reports) {
    EXPECT_EQ(sim.gameServices().reports[0].score, 5000);
    EXPECT_EQ(sim.gameServices().reports[0].leaderboard, "board_x");
  }
  EXPECT_EQ(sim.gameServices().shown, c.shown);
  EXPECT_EQ(sim.countLogged("Add Score Fail"), c.failLines);
}

// Signed out, nothing happens at all, not even a failure line. A report that succeeds opens the
// panel's board; one that fails opens nothing and logs one line.
INSTANTIATE_TEST_SUITE_P(Services, AddScore,
                         ::testing::Values(AddScoreCase{false, true, 0, {}, 0},
                                           AddScoreCase{true, true, 1, {"board_x"}, 0},
                                           AddScoreCase{true, false, 1, {}, 1}),
                         [](const auto& info) {
                           if (!info.param.signedIn) return "SignedOut";
                           return info.param.reportSucceeds ? "Reported" : "ReportFails";
                         });

TEST(ServicesTestPanel, ShowsAllLeaderboardsAndSignsOut) {
  Sim sim;
  testPlay& panel = addPanel(sim);
  sim.gameServices().completeSignIn(true);
  panel.object().sendMessage("OnShowLeaderBoard");
  // "*" is how the test services record a request for all boards, as opposed to the id of a single
  // one.
  EXPECT_EQ(sim.gameServices().shown, (std::vector<std::string>{"*"}));
  panel.object().sendMessage("OnLogOut");
  EXPECT_FALSE(sim.gameServices().signedIn());
  EXPECT_EQ(sim.gameServices().signOuts, 1);
}

}  // namespace
}  // namespace gunsim
