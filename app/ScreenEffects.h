// The window's desktop effects, drawn as in-game overlay: a white flash, a shake of the scene,
// modal dialogs answered by a click (or Enter / Escape), a notice at the bottom, the developer
// overlay's status lines, a panel of lines. A headless run uses QuietEffects.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/DesktopEffects.h"
#include "engine/base/Math.h"
#include "engine/render/Overlay.h"

namespace gunsim {

class ScreenEffects final : public DesktopEffects {
 public:
  void flash(float seconds) override;
  void shake(float seconds, float strength) override;
  void dialog(const std::string& text, const std::vector<std::string>& buttons,
              std::function<void(int chosen)> answer) override;
  void notice(const std::string& text) override;
  void setClipboard(const std::string& text) override;
  void setStatus(const std::string& key, const std::string& value) override;
  void showPanel(const std::string& title, const std::vector<std::string>& lines) override;

  // ---- The window program ----
  // Advances the effects by real seconds.
  void advance(float seconds);
  // What to draw over the game this frame, for a screen of that size (pixels).
  std::vector<OverlayCommand> commands(Vec2 screen) const;
  // Pixels to move the scene by now.
  Vec2 shakeOffset() const;
  // A click at a top-left pixel position; true when a dialog took it (the game must not see it).
  bool click(Vec2 topLeftPixel, Vec2 screen);
  // Enter picks the first button, Escape the last; true when a dialog took the key.
  bool key(bool enter);
  bool dialogOpen() const { return !dialogs_.empty(); }

  // The developer overlay: on or off, and its recent lines (log lines, host calls).
  bool devOverlay = false;
  void addDevLine(const std::string& line);

 private:
  struct Dialog {
    std::string text;
    std::vector<std::string> buttons;
    std::function<void(int)> answer;
  };
  std::vector<Rect> buttonRects(Vec2 screen) const;
  void answer(int chosen);

  float flashLeft_ = 0, flashLength_ = 0;
  float shakeLeft_ = 0, shakeStrength_ = 0, shakeTime_ = 0;
  std::deque<Dialog> dialogs_;
  std::string notice_;
  float noticeLeft_ = 0;
  std::map<std::string, std::string> status_;
  std::string panelTitle_;
  std::vector<std::string> panelLines_;
  std::deque<std::string> devLines_;
};

// Effects with nothing to show: dialogs are answered at once with a chosen button.
class QuietEffects final : public DesktopEffects {
 public:
  int dialogAnswer = 0;
  void flash(float) override {}
  void shake(float, float) override {}
  void dialog(const std::string&, const std::vector<std::string>&,
              std::function<void(int)> answer) override {
    if (answer) answer(dialogAnswer);
  }
  void notice(const std::string&) override {}
  void setClipboard(const std::string&) override {}
  void setStatus(const std::string&, const std::string&) override {}
  void showPanel(const std::string&, const std::vector<std::string>&) override {}
};

}  // namespace gunsim
