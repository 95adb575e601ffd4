// The running program: quitting, the development-run flag, the orientation lock.
#pragma once

namespace gunsim {

class Application {
 public:
  virtual ~Application() = default;
  // Ends the program after the current frame.
  virtual void quit() = 0;
  virtual bool quitRequested() const = 0;
  // A development run skips host calls, leaderboard reports and the orientation lock.
  virtual bool isDevelopmentRun() const = 0;
  // Keeps the screen in landscape (nothing to do on a desktop).
  virtual void lockLandscape() = 0;
};

}  // namespace gunsim
