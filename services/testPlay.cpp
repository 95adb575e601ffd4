/*
 * Passes each panel message straight to the game-services client. Sign-in and the score report
 * answer through callbacks that use only the client, the log and a copy of the leaderboard's name,
 * so neither needs this object by then. A successful report opens the leaderboard it went to.
 */
#include "services/testPlay.h"

#include "engine/base/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/host/GameServices.h"

namespace gunsim {

GUNSIM_REGISTER(testPlay) {
  c.field("leaderboard", &testPlay::leaderboard);
  c.message("LogIn", &testPlay::LogIn);
  c.message("OnShowLeaderBoard", &testPlay::OnShowLeaderBoard);
  c.message("OnAddScoreToLeaderBorad", &testPlay::OnAddScoreToLeaderBorad);
  c.message("OnLogOut", &testPlay::OnLogOut);
}

void testPlay::LogIn() {
  world().gameServices().signIn(
      [](bool success) { Log::info(success ? "Login Sucess" : "Login failed"); });
}

void testPlay::OnShowLeaderBoard() {
  world().gameServices().showAllLeaderboards();
}

void testPlay::OnAddScoreToLeaderBorad() {
  GameServices& services = world().gameServices();
  // When signed out the message does nothing, not even a log line.
  if (!services.signedIn()) return;
  // The client outlives the panel; the completion needs nothing of this object.
  services.reportScore(5000, leaderboard, [&services, board = leaderboard](bool success) {
    if (success)
      services.showLeaderboard(board);
    else
      Log::info("Add Score Fail");
  });
}

void testPlay::OnLogOut() {
  world().gameServices().signOut();
}

}  // namespace gunsim
