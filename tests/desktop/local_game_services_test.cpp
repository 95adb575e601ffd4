// [desktop] The local game-services client: delayed sign-in and avatar, best scores in SQLite,
// the leaderboard panel; and the sign-in button driven through it.
#include <gtest/gtest.h>

#include <optional>

#include "app/host/LocalGameServices.h"
#include "engine/components/SpriteRenderer.h"
#include "services/_gplay.h"
#include "tests/desktop/RecordingEffects.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

using Entry = LocalGameServices::Entry;

// A world with a game-services client that can be closed and opened again as another player. The
// data folder belongs to the Sim and stays the same, which is how scores outlive a client.
struct Local {
  Sim sim;
  RecordingEffects effects;
  // Optional so that it can be destroyed and rebuilt in place. It refers to sim and effects, which
  // are therefore declared before it.
  std::optional<LocalGameServices> client;

  explicit Local(const std::string& player = "tester") { open(player); }
  // Opens the client on the same data folder as the player; the previous one is closed.
  LocalGameServices& open(const std::string& player) {
    client.reset();
    client.emplace(sim.world(), effects, sim.dataDir(), player);
    // The world keeps a plain pointer to the client, so it is set again on each opening.
    sim.world().services().gameServices = &*client;
    return *client;
  }
  void signIn() {
    client->signIn(nullptr);
    // Goes 0.05 seconds past the delay. Tests that time the avatar afterwards have to count this
    // margin in.
    sim.advance(static_cast<float>(LocalGameServices::kSignInDelay) + 0.05f);
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(client->signedIn());
  }
  // Reports and returns the outcome, which comes on the frame loop.
  std::optional<bool> report(int64_t score, const std::string& board = "board") {
    std::optional<bool> outcome;
    client->reportScore(score, board, [&](bool ok) { outcome = ok; });
    // An empty result equals neither true nor false, so a callback that comes too early fails the
    // caller's comparison either way.
    if (outcome) return std::nullopt;  // must not complete inside the call
    sim.frame();
    return outcome;
  }
};

TEST(DesktopServices, SignInCompletesAfterItsDelay) {
  Local l;
  std::optional<bool> outcome;
  l.client->signIn([&](bool ok) { outcome = ok; });
  // Stops 0.05 seconds short of the delay; the later step of 0.1 ends 0.05 past it.
  l.sim.advance(static_cast<float>(LocalGameServices::kSignInDelay) - 0.05f);
  // Checks that no outcome has arrived yet. An outcome of false would fail here too.
  EXPECT_FALSE(outcome);
  EXPECT_FALSE(l.client->signedIn());
  l.sim.advance(0.1f);
  EXPECT_EQ(outcome, true);
  EXPECT_TRUE(l.client->signedIn());
  EXPECT_EQ(l.client->playerName(), "tester");
}

TEST(DesktopServices, TheAvatarAppearsAboutASecondAfterSignInAndGoesWithSignOut) {
  Local l;
  EXPECT_EQ(l.client->avatar(), nullptr);
  l.signIn();
  // signIn has already run 0.05 past the sign-in, so this stops 0.1 seconds before the avatar is
  // due. The next 0.2 end 0.1 after it.
  l.sim.advance(static_cast<float>(LocalGameServices::kAvatarDelay) - 0.15f);
  EXPECT_EQ(l.client->avatar(), nullptr);
  l.sim.advance(0.2f);
  auto avatar = l.client->avatar();
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(avatar->width, 64);
  EXPECT_EQ(avatar->height, 64);
  // Four bytes per pixel, alpha last, 64 pixels per row: (32, 32) is byte (32 * 64 + 32) * 4 + 3 =
  // 8323.
  auto alpha = [&](int x, int y) { return avatar->rgba[(y * 64 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(0, 0), 0) << "a disc: the corners are clear";
  EXPECT_EQ(alpha(32, 32), 255);
  EXPECT_EQ(avatar->rgba, LocalGameServices::drawAvatar("tester")->rgba) << "drawn from the name";
  EXPECT_NE(avatar->rgba, LocalGameServices::drawAvatar("someone else")->rgba);

  l.client->signOut();
  EXPECT_FALSE(l.client->signedIn());
  EXPECT_EQ(l.client->avatar(), nullptr);
}

TEST(DesktopServices, AReportWithoutSignInFails) {
  Local l;
  // The failure also arrives through the callback on the next frame, as false.
  EXPECT_EQ(l.report(100), false);
  EXPECT_TRUE(l.client->top("board", 10).empty());
}

TEST(DesktopServices, BestScoresAreKeptBestFirstAcrossReopening) {
  Local l;
  struct Play {
    std::string player;
    std::vector<int64_t> scores;
  };
  // Ana's 80 comes after 120 and must not lower her best, while cy's 50 must replace the earlier
  // 20.
  for (const Play& p : {Play{"ana", {120, 80}}, Play{"bo", {300}}, Play{"cy", {20, 50}}}) {
    l.open(p.player);
    l.signIn();
    for (int64_t s : p.scores) EXPECT_EQ(l.report(s), true) << p.player << " " << s;
  }
  l.open("ana");
  l.report(999, "other board");  // not signed in: not kept
  EXPECT_EQ(l.client->top("board", 10),
            (std::vector<Entry>{{"bo", 300}, {"ana", 120}, {"cy", 50}}));
  EXPECT_EQ(l.client->top("board", 2), (std::vector<Entry>{{"bo", 300}, {"ana", 120}}));
  // Ranks count from 1, and a player without a score has none.
  EXPECT_EQ(l.client->rank("board", "ana"), 2);
  EXPECT_EQ(l.client->rank("board", "nobody"), std::nullopt);
  EXPECT_TRUE(l.client->top("other board", 10).empty());
}

TEST(DesktopServices, TheLeaderboardPanelShowsTheTopTenAndThePlayersRank) {
  Local l;
  // Scores run from 10 for p1 to 120 for p12, so the top ten are p12 down to p3. With the closing
  // rank line that makes 11 lines.
  for (int i = 1; i <= 12; ++i) {
    l.open("p" + std::to_string(i));
    l.signIn();
    l.report(i * 10);
  }
  l.open("p1");
  l.client->showLeaderboard("board");
  ASSERT_EQ(l.effects.panel.size(), 11u);
  EXPECT_EQ(l.effects.panel.front(), "1. p12  120");
  EXPECT_EQ(l.effects.panel[9], "10. p3  30");
  EXPECT_EQ(l.effects.panel.back(), "Sign in to see your rank");

  l.signIn();
  l.client->showLeaderboard("board");
  // p1 is outside the ten rows shown, so the rank must come from the whole board.
  EXPECT_EQ(l.effects.panel.back(), "Your rank: 12 of 12");
  l.client->showAllLeaderboards();
  EXPECT_EQ(l.effects.panel.front(), "board");
  EXPECT_EQ(l.effects.panel.back(), "Your rank: 12 of 12");
}

TEST(DesktopServices, TheSignInButtonShowsTheLocalPlayerAndAvatar) {
  Local l;
  Object& button = l.sim.world().createObject("btn_GPlogin");
  Image& image = button.add<Image>();
  TextLabel& text = l.sim.world().createObject("Text", &button).add<TextLabel>();
  // The test never calls signIn itself. The sign-in seen below is started by this component.
  l.sim.world().createObject("GPlay").add<_gplay>();
  l.sim.frame();
  EXPECT_FALSE(l.client->signedIn());
  l.sim.advance(0.4f);
  EXPECT_EQ(text.text(), "SIGN OUT \n tester");
  // Signed in after 0.4 seconds, but the avatar comes later, so the name appears before the
  // picture.
  EXPECT_EQ(image.sprite, nullptr);
  l.sim.advance(1.5f);
  ASSERT_NE(image.sprite, nullptr);
  // The sprite must share the client's own texture, not hold an equal copy.
  EXPECT_EQ(image.sprite->texture, l.client->avatar());
  EXPECT_TRUE(l.sim.errors().empty());
}

}  // namespace
}  // namespace gunsim
