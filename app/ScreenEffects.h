// The window's desktop effects, drawn as in-game overlay: a white flash, a shake of the scene,
// modal dialogs, a notice at the bottom, the developer overlay's status lines, and a panel of
// lines (the leaderboard). Dialogs and the panel are overlays: while one is up it takes every
// click and key (EventPump sees to that), and it closes by Escape, by its own button (a dialog's
// last, the panel's X), by a click outside it and when the screen changes; their layout follows
// the window's size so their text stays inside them. A headless run uses QuietEffects.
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
  // A dialog of the program about the whole run, shown before any other: a change of the game's
  // screen leaves it up.
  void programDialog(const std::string& text, const std::vector<std::string>& buttons,
                     std::function<void(int chosen)> answer);
  // Advances the effects by real seconds.
  void advance(float seconds);
  // What to draw over the game this frame, for a screen of that size (pixels).
  std::vector<OverlayCommand> commands(Vec2 screen) const;
  // Pixels to move the scene by now.
  Vec2 shakeOffset() const;

  // ---- Overlays: the dialogs, then the panel ----
  bool dialogOpen() const { return !dialogs_.empty(); }
  bool panelOpen() const { return !panelTitle_.empty() || !panelLines_.empty(); }
  bool overlayOpen() const { return dialogOpen() || panelOpen(); }
  // A click at a top-left pixel position while an overlay is up: a dialog's button answers it,
  // the panel's X closes it, and a click outside the dialog or the panel closes that too (a
  // dialog answers its last button, the one that cancels). False when no overlay is up.
  bool click(Vec2 topLeftPixel, Vec2 screen);
  // Enter picks a dialog's first button. False when no dialog is up.
  bool confirm();
  // Escape, the key that opened it, a change of screen: the front overlay closes (a dialog with
  // its last button). False when none is up.
  bool dismiss();
  // Every overlay closes, dialogs answering their last button; the program's own stay.
  void closeAll();

  // ---- Where things are, pixels from the top-left, for a screen of that size ----
  struct Layout {
    Rect box;                   // the front overlay's frame
    Rect close;                 // the panel's X (empty for a dialog)
    std::vector<Rect> buttons;  // a dialog's buttons
    std::vector<Rect> texts;    // every text's rectangle, inside the box
    float scale = 1;            // of the sizes made for a 720 pixel tall window
  };
  Layout layout(Vec2 screen) const;

  // The developer overlay: on or off, and its recent lines (log lines, host calls).
  bool devOverlay = false;
  void addDevLine(const std::string& line);

 private:
  struct Dialog {
    std::string text;
    std::vector<std::string> buttons;
    std::function<void(int)> answer;
    bool kept = false;  // a program dialog, which screen changes leave up
  };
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
