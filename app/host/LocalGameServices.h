// The game-services client of a desktop: the player is the machine's logged-in user, the
// leaderboards are a SQLite file in the data folder (each player's best score), and the
// leaderboard view is an overlay panel. Sign-in and avatar arrive after short delays, as they
// do with an online client, so the game's waiting paths run; completions come from poll() on
// the frame loop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/GameServices.h"

struct sqlite3;

namespace gunsim {

class World;
class DesktopEffects;

class LocalGameServices final : public GameServices {
 public:
  struct Entry {
    std::string player;
    int64_t score;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  // Seconds of unscaled time from a sign-in to its completion, and from then to the avatar.
  static constexpr double kSignInDelay = 0.3;
  static constexpr double kAvatarDelay = 1.0;
  static constexpr int kShownEntries = 10;
  // The leaderboard's database, in the data folder.
  static constexpr const char* kFileName = "leaderboard.sqlite";

  // Opens (or creates) leaderboard.sqlite in dataFolder. If that fails, the error is logged and
  // every report fails.
  LocalGameServices(World& world, DesktopEffects& effects, const std::filesystem::path& dataFolder,
                    std::string player = localUserName());
  ~LocalGameServices() override;
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  void activate() override {}
  void signIn(std::function<void(bool success)> done) override;
  bool signedIn() const override { return signedIn_; }
  std::string playerName() const override { return player_; }
  std::shared_ptr<Texture> avatar() const override;
  // Keeps the player's best score; fails when nobody is signed in.
  void reportScore(int64_t score, const std::string& leaderboard,
                   std::function<void(bool success)> done) override;
  // A panel with the top ten and the player's rank.
  void showLeaderboard(const std::string& leaderboard) override;
  void showAllLeaderboards() override;
  void signOut() override;
  void poll() override;

  // Best first; ties by name.
  std::vector<Entry> top(const std::string& leaderboard, int count) const;
  // 1 for the best; empty when the player has no score there.
  std::optional<int> rank(const std::string& leaderboard, const std::string& player) const;

  // The machine's logged-in user ("Player" when none can be found).
  static std::string localUserName();
  // A disc in a colour of the name with a symmetric pattern of it; the same name, the same
  // picture.
  static std::shared_ptr<Texture> drawAvatar(const std::string& name, int size = 64);

 private:
  double now() const;
  bool storeBest(const std::string& leaderboard, int64_t score);
  int players(const std::string& leaderboard) const;
  std::vector<std::string> leaderboards() const;
  std::vector<std::string> boardLines(const std::string& leaderboard) const;

  World& world_;
  DesktopEffects& effects_;
  std::string player_;
  sqlite3* db_ = nullptr;

  bool signedIn_ = false;
  double avatarAt_ = 0;
  mutable std::shared_ptr<Texture> avatar_;
  struct PendingSignIn {
    double due;
    std::function<void(bool)> done;
  };
  std::vector<PendingSignIn> signIns_;
  std::vector<std::function<void()>> completions_;
};

}  // namespace gunsim
