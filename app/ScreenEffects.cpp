#include "app/ScreenEffects.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace gunsim {

namespace {
constexpr float kNoticeSeconds = 3;
constexpr size_t kDevLines = 14;
constexpr float kLine = 22;  // pixels of a developer-overlay line
}  // namespace

void ScreenEffects::flash(float seconds) {
  flashLength_ = flashLeft_ = std::max(seconds, 0.01f);
}

void ScreenEffects::shake(float seconds, float strength) {
  shakeLeft_ = std::max(seconds, 0.0f);
  shakeStrength_ = std::clamp(strength, 0.0f, 1.0f);
}

void ScreenEffects::dialog(const std::string& text, const std::vector<std::string>& buttons,
                           std::function<void(int chosen)> answer) {
  dialogs_.push_back(
      {text, buttons.empty() ? std::vector<std::string>{"OK"} : buttons, std::move(answer)});
}

void ScreenEffects::notice(const std::string& text) {
  notice_ = text;
  noticeLeft_ = kNoticeSeconds;
}

void ScreenEffects::setClipboard(const std::string& text) {
  SDL_SetClipboardText(text.c_str());
}

void ScreenEffects::setStatus(const std::string& key, const std::string& value) {
  if (value.empty())
    status_.erase(key);
  else
    status_[key] = value;
}

void ScreenEffects::showPanel(const std::string& title, const std::vector<std::string>& lines) {
  panelTitle_ = title;
  panelLines_ = lines;
}

void ScreenEffects::addDevLine(const std::string& line) {
  devLines_.push_back(line);
  while (devLines_.size() > kDevLines) devLines_.pop_front();
}

void ScreenEffects::advance(float seconds) {
  flashLeft_ = std::max(0.0f, flashLeft_ - seconds);
  shakeLeft_ = std::max(0.0f, shakeLeft_ - seconds);
  noticeLeft_ = std::max(0.0f, noticeLeft_ - seconds);
  shakeTime_ += seconds;
}

Vec2 ScreenEffects::shakeOffset() const {
  if (shakeLeft_ <= 0) return {};
  const float a = 12 * shakeStrength_;
  return {a * std::sin(shakeTime_ * 73), a * std::cos(shakeTime_ * 61)};
}

std::vector<Rect> ScreenEffects::buttonRects(Vec2 screen) const {
  std::vector<Rect> out;
  if (dialogs_.empty()) return out;
  const auto& d = dialogs_.front();
  const float w = 160, h = 44, gap = 20;
  const float total = d.buttons.size() * w + (d.buttons.size() - 1) * gap;
  float x = (screen.x - total) / 2;
  for (size_t i = 0; i < d.buttons.size(); ++i, x += w + gap)
    out.push_back({x, screen.y / 2 + 20, w, h});
  return out;
}

void ScreenEffects::answer(int chosen) {
  Dialog d = std::move(dialogs_.front());
  dialogs_.pop_front();
  if (d.answer) d.answer(chosen);
}

bool ScreenEffects::click(Vec2 p, Vec2 screen) {
  if (dialogs_.empty()) return false;
  auto rects = buttonRects(screen);
  for (size_t i = 0; i < rects.size(); ++i)
    if (rects[i].contains(p)) {
      answer(static_cast<int>(i));
      break;
    }
  return true;
}

bool ScreenEffects::key(bool enter) {
  if (dialogs_.empty()) return false;
  answer(enter ? 0 : static_cast<int>(dialogs_.front().buttons.size()) - 1);
  return true;
}

std::vector<OverlayCommand> ScreenEffects::commands(Vec2 screen) const {
  std::vector<OverlayCommand> out;
  auto fill = [&](Rect r, Color c) {
    OverlayCommand cmd;
    cmd.rect = r;
    cmd.color = c;
    out.push_back(cmd);
  };
  auto text = [&](Rect r, const std::string& s, float size, Color c = Color::white()) {
    OverlayCommand cmd;
    cmd.rect = r;
    cmd.color = c;
    cmd.text = s;
    cmd.textSize = size;
    out.push_back(cmd);
  };
  if (flashLeft_ > 0) fill({0, 0, screen.x, screen.y}, {1, 1, 1, flashLeft_ / flashLength_});
  if (!panelTitle_.empty() || !panelLines_.empty()) {
    const float h = 60 + kLine * panelLines_.size();
    Rect box{screen.x * 0.25f, (screen.y - h) / 2, screen.x * 0.5f, h};
    fill(box, {0, 0, 0, 0.8f});
    text({box.x + 16, box.y + 12, box.width, 30}, panelTitle_, 24);
    for (size_t i = 0; i < panelLines_.size(); ++i)
      text({box.x + 16, box.y + 48 + kLine * i, box.width, kLine}, panelLines_[i], 18);
  }
  if (noticeLeft_ > 0 && !notice_.empty()) {
    Rect r{screen.x * 0.2f, screen.y - 70, screen.x * 0.6f, 44};
    fill(r, {0, 0, 0, 0.7f});
    text({r.x + 14, r.y + 10, r.width, 30}, notice_, 20);
  }
  if (!dialogs_.empty()) {
    const auto& d = dialogs_.front();
    fill({0, 0, screen.x, screen.y}, {0, 0, 0, 0.5f});
    fill({screen.x * 0.2f, screen.y / 2 - 90, screen.x * 0.6f, 180}, {0.15f, 0.15f, 0.18f, 1});
    text({screen.x * 0.2f + 24, screen.y / 2 - 70, screen.x * 0.6f, 30}, d.text, 22);
    auto rects = buttonRects(screen);
    for (size_t i = 0; i < rects.size(); ++i) {
      fill(rects[i], {0.3f, 0.3f, 0.36f, 1});
      text({rects[i].x + 14, rects[i].y + 10, rects[i].width, 30}, d.buttons[i], 20);
    }
  }
  if (devOverlay) {
    const float h = kLine * (devLines_.size() + status_.size()) + 16;
    fill({0, 0, screen.x, h}, {0, 0, 0, 0.65f});
    float y = 8;
    for (auto& [k, v] : status_) {
      text({10, y, screen.x, kLine}, k + ": " + v, 16, Color::yellow());
      y += kLine;
    }
    for (auto& line : devLines_) {
      text({10, y, screen.x, kLine}, line, 16);
      y += kLine;
    }
  }
  return out;
}

}  // namespace gunsim
