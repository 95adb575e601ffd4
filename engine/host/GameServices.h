// The online game-services client: sign-in, the player, scores and leaderboard views.
// Completions run on the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Texture.h"

namespace gunsim {

class GameServices {
 public:
  virtual ~GameServices() = default;
  virtual void activate() = 0;  // become the active social platform
  virtual void signIn(std::function<void(bool success)> done) = 0;
  virtual bool signedIn() const = 0;
  virtual std::string playerName() const = 0;
  // The player's picture; null while it is not there (yet).
  virtual std::shared_ptr<Texture> avatar() const = 0;
  virtual void reportScore(int64_t score, const std::string& leaderboard,
                           std::function<void(bool success)> done) = 0;
  virtual void showLeaderboard(const std::string& leaderboard) = 0;
  virtual void showAllLeaderboards() = 0;
  virtual void signOut() = 0;
  // Runs due completions; called once per frame by the frame loop.
  virtual void poll() {}
};

}  // namespace gunsim
