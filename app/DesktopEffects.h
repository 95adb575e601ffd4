// What the desktop host and the local game-services client ask of the program's window: short
// screen effects, in-game dialogs, notices and the clipboard. The window program implements it;
// a headless run uses a quiet one that answers dialogs as told.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace gunsim {

class DesktopEffects {
 public:
  virtual ~DesktopEffects() = default;
  // A white flash over the screen for about `seconds`.
  virtual void flash(float seconds) = 0;
  // The view shakes for `seconds`; strength 0..1.
  virtual void shake(float seconds, float strength) = 0;
  // A modal in-game dialog; `answer` gets the index of the chosen button.
  virtual void dialog(const std::string& text, const std::vector<std::string>& buttons,
                      std::function<void(int chosen)> answer) = 0;
  // A short notice at the bottom of the screen.
  virtual void notice(const std::string& text) = 0;
  virtual void setClipboard(const std::string& text) = 0;
  // Lines for the developer overlay (F1): ad state, counters.
  virtual void setStatus(const std::string& key, const std::string& value) = 0;
  // An overlay panel of lines (the leaderboard view); empty closes it.
  virtual void showPanel(const std::string& title, const std::vector<std::string>& lines) = 0;
};

}  // namespace gunsim
