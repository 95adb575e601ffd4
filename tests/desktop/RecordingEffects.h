// Desktop effects for tests: every effect is kept as a line of text; dialogs wait for the
// test to answer them.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/DesktopEffects.h"

namespace gunsim {

// Dialogs stay open until a test calls the stored answer, which lets it check the state before and
// after the player's choice.
class RecordingEffects final : public DesktopEffects {
 public:
  struct Dialog {
    std::string text;
    std::vector<std::string> buttons;
    // Takes the index of the chosen button, counted from 0 in the order of buttons.
    std::function<void(int)> answer;
  };

  void flash(float seconds) override { lines.push_back("flash " + number(seconds)); }
  void shake(float seconds, float strength) override {
    lines.push_back("shake " + number(seconds) + " " + number(strength));
    // The unrounded duration, since the text line keeps two decimals.
    shakes.push_back(seconds);
  }
  void dialog(const std::string& text, const std::vector<std::string>& buttons,
              std::function<void(int)> answer) override {
    // Gives, for example, "dialog Quit the game? [Quit] [Cancel]".
    std::string shown = "dialog " + text;
    for (auto& b : buttons) shown += " [" + b + "]";
    lines.push_back(shown);
    dialogs.push_back({text, buttons, std::move(answer)});
  }
  void notice(const std::string& text) override { lines.push_back("notice " + text); }
  void setClipboard(const std::string& text) override { lines.push_back("clipboard " + text); }
  void setStatus(const std::string& key, const std::string& value) override {
    lines.push_back("status " + key + ": " + value);
    // Keeps the latest value per key, while lines keeps the whole sequence.
    status[key] = value;
  }
  // Replaces the previous panel and adds nothing to lines, so tests read panelTitle and panel
  // instead.
  void showPanel(const std::string& title, const std::vector<std::string>& shown) override {
    panelTitle = title;
    panel = shown;
  }

  std::vector<std::string> lines;
  std::vector<float> shakes;
  std::vector<Dialog> dialogs;
  std::map<std::string, std::string> status;
  std::string panelTitle;
  std::vector<std::string> panel;

 private:
  // Fixed decimals make floats comparable as text: 0.2f becomes "0.20".
  static std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
  }
};

}  // namespace gunsim
