// A game-services client for tests: completions are held until the test (or a frame poll, when
// autoComplete is set) delivers them; every operation is recorded.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/host/GameServices.h"

namespace gunsim {

class RecordingGameServices final : public GameServices {
 public:
  struct Report {
    int64_t score;
    std::string leaderboard;
  };

  void activate() override { ++activations; }
  void signIn(std::function<void(bool)> done) override;
  bool signedIn() const override { return signedIn_; }
  std::string playerName() const override { return name; }
  std::shared_ptr<Texture> avatar() const override { return avatarImage; }
  void reportScore(int64_t score, const std::string& leaderboard,
                   std::function<void(bool)> done) override;
  void showLeaderboard(const std::string& leaderboard) override { shown.push_back(leaderboard); }
  void showAllLeaderboards() override { shown.push_back("*"); }
  void signOut() override {
    signedIn_ = false;
    ++signOuts;
  }
  void poll() override;

  // Completes the pending sign-ins with this outcome.
  void completeSignIn(bool success);

  std::string name = "Player";
  std::shared_ptr<Texture> avatarImage;
  bool signInSucceeds = true;  // used by poll() when autoComplete is set
  bool autoComplete = false;
  bool reportSucceeds = true;
  int activations = 0;
  int signOuts = 0;
  std::vector<Report> reports;
  std::vector<std::string> shown;

 private:
  bool signedIn_ = false;
  std::vector<std::function<void(bool)>> pendingSignIns_;
  std::vector<std::function<void()>> pendingReports_;
};

}  // namespace gunsim
