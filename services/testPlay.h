// testPlay: a small test panel for the game-services client: sign in, report a fixed score,
// open the leaderboard views, sign out.
//
// Messages: LogIn, OnShowLeaderBoard, OnAddScoreToLeaderBorad, OnLogOut.
// Fields: leaderboard, the leaderboard the panel reports to.
// Log: "Login Sucess" / "Login failed", "Add Score Fail".
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace gunsim {

class testPlay : public Behaviour {
 public:
  std::string leaderboard;

  void LogIn();
  void OnShowLeaderBoard();
  void OnAddScoreToLeaderBorad();
  void OnLogOut();
};

}  // namespace gunsim
