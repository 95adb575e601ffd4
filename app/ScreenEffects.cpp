/*
 * Holds the state of the flash, shake, notice, dialogs, panel and developer overlay, and turns it
 * into a list of rectangles and texts on request. advance() runs the timers down, while commands()
 * and shakeOffset() only read them. Dialogs wait in a queue whose front is the one shown, and a
 * dialog hides an open panel. layout() serves both drawing and click(), so what is drawn and what
 * can be hit stay in step.
 */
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
  // The floor keeps flashLength_ above zero, as commands() divides by it.
  flashLength_ = flashLeft_ = std::max(seconds, 0.01f);
}

void ScreenEffects::shake(float seconds, float strength) {
  shakeLeft_ = std::max(seconds, 0.0f);
  shakeStrength_ = std::clamp(strength, 0.0f, 1.0f);
}

void ScreenEffects::dialog(const std::string& text, const std::vector<std::string>& buttons,
                           std::function<void(int chosen)> answer) {
  // An empty list becomes a single OK, so that the game's dialog always has a button to answer it.
  dialogs_.push_back(
      {text, buttons.empty() ? std::vector<std::string>{"OK"} : buttons, std::move(answer)});
}

void ScreenEffects::programDialog(const std::string& text, const std::vector<std::string>& buttons,
                                  std::function<void(int chosen)> answer) {
  // Goes ahead of the dialogs already waiting; the final true marks it as kept, which closeAll()
  // honours.
  dialogs_.push_front({text, buttons, std::move(answer), true});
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
  // The two axes swing at different rates, so the path is not a plain circle. Strength 0.5 moves
  // the view by at most 6 on each axis.
  return {a * std::sin(shakeTime_ * 73), a * std::cos(shakeTime_ * 61)};
}

// ---- Overlays ------------------------------------------------------------------------------

namespace {

// Sizes are made for a 720 pixel tall window and scaled to the one there is, kept small
// enough that a box fits a narrow window too.
float scaleFor(Vec2 screen) {
  // A 1280x720 screen gives 1 and 2560x1440 gives 2; a narrow 500x1000 one is limited by its width
  // to 0.5.
  return std::clamp(std::min(screen.y / 720, screen.x / 1000), 0.5f, 4.0f);
}

Rect centred(Vec2 screen, float width, float height) {
  return {(screen.x - width) / 2, (screen.y - height) / 2, width, height};
}

}  // namespace

ScreenEffects::Layout ScreenEffects::layout(Vec2 screen) const {
  // The order of l.texts is a contract with commands(): a dialog has its message and then one
  // label per button; a panel has its title, its lines, the footer and last the X.
  Layout l;
  float s = scaleFor(screen);
  if (dialogOpen()) {
    const Dialog& d = dialogs_.front();
    const float pad = 24 * s, w = std::min(screen.x - 40, 620 * s), h = 180 * s;
    l.scale = s;
    l.box = centred(screen, w, h);
    l.texts.push_back({l.box.x + pad, l.box.y + pad, w - 2 * pad, 34 * s});
    const float n = static_cast<float>(d.buttons.size()), gap = 20 * s;
    // Buttons shrink when many share the row. At scale 1 with a 620 wide box, two are 160 wide and
    // the row starts 140 in; four get (572 - 60) / 4 = 128 each.
    const float bw = std::min(160 * s, (w - 2 * pad - (n - 1) * gap) / n), bh = 44 * s;
    float x = l.box.x + (w - (n * bw + (n - 1) * gap)) / 2;
    for (size_t i = 0; i < d.buttons.size(); ++i, x += bw + gap) {
      l.buttons.push_back({x, l.box.y + h - pad - bh, bw, bh});
      l.texts.push_back({x + 12 * s, l.box.y + h - pad - bh + 10 * s, bw - 24 * s, 26 * s});
    }
    return l;
  }
  if (!panelOpen()) return l;
  // Title, lines and a footer (in pixels of the 720-pixel layout); a short window draws them
  // smaller to fit.
  const float height = 20 + 40 + 26 * static_cast<float>(panelLines_.size()) + 30 + 20;
  // Thirty lines need 890 pixels at scale 1; on a 720 high screen s drops to 680 / 890, about
  // 0.76, leaving 20 pixels above and below.
  s *= std::min(1.0f, (screen.y - 40) / (height * s));
  const float pad = 20 * s, line = 26 * s, w = std::min(screen.x - 40, 640 * s);
  l.scale = s;
  l.box = centred(screen, w, height * s);
  const float x = l.box.x + pad, inner = w - 2 * pad;
  l.close = {l.box.x + w - pad - 32 * s, l.box.y + pad * 0.6f, 32 * s, 32 * s};
  l.texts.push_back({x, l.box.y + pad, inner - 40 * s, 36 * s});
  for (size_t i = 0; i < panelLines_.size(); ++i)
    l.texts.push_back({x, l.box.y + pad + 40 * s + line * i, inner, line});
  l.texts.push_back({x, l.box.y + l.box.height - pad - 26 * s, inner, 26 * s});
  l.texts.push_back({l.close.x + 9 * s, l.close.y + 3 * s, 18 * s, 26 * s});
  return l;
}

void ScreenEffects::answer(int chosen) {
  // The dialog is moved out and removed before its callback runs, because the callback may open
  // another dialog and change the queue. The queue must not be empty here.
  Dialog d = std::move(dialogs_.front());
  dialogs_.pop_front();
  if (d.answer) d.answer(chosen);
}

bool ScreenEffects::click(Vec2 p, Vec2 screen) {
  if (!overlayOpen()) return false;
  const Layout l = layout(screen);
  if (dialogOpen()) {
    for (size_t i = 0; i < l.buttons.size(); ++i)
      if (l.buttons[i].contains(p)) {
        answer(static_cast<int>(i));
        return true;
      }
    if (!l.box.contains(p)) dismiss();
    // A click on a blank part of the box is still consumed, so it does not reach the game.
    return true;
  }
  if (l.close.contains(p) || !l.box.contains(p)) dismiss();
  return true;
}

bool ScreenEffects::confirm() {
  if (!dialogOpen()) return false;
  answer(0);
  return true;
}

bool ScreenEffects::dismiss() {
  if (dialogOpen()) {
    // Dismissing counts as choosing the last button: with three buttons the answer is 2.
    answer(static_cast<int>(dialogs_.front().buttons.size()) - 1);
    return true;
  }
  if (!panelOpen()) return false;
  panelTitle_.clear();
  panelLines_.clear();
  return true;
}

void ScreenEffects::closeAll() {
  // Kept dialogs are set aside in order so that the loop can reach those behind them. Each of the
  // others is answered through dismiss(), and a plain dialog that such an answer opens is closed
  // by the same loop.
  std::deque<Dialog> kept;
  while (dialogOpen()) {
    if (!dialogs_.front().kept) {
      dismiss();
      continue;
    }
    kept.push_back(std::move(dialogs_.front()));
    dialogs_.pop_front();
  }
  dialogs_ = std::move(kept);
  // Cleared after the loop, so a panel opened by one of those answers goes as well.
  panelTitle_.clear();
  panelLines_.clear();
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
  // The white fades in proportion to the time left: a 0.5 second flash with 0.1 seconds to go has
  // alpha 0.2.
  if (flashLeft_ > 0) fill({0, 0, screen.x, screen.y}, {1, 1, 1, flashLeft_ / flashLength_});
  const float s = scaleFor(screen);
  if (noticeLeft_ > 0 && !notice_.empty()) {
    Rect r{screen.x * 0.2f, screen.y - 70 * s, screen.x * 0.6f, 44 * s};
    fill(r, {0, 0, 0, 0.7f});
    text({r.x + 14 * s, r.y + 10 * s, r.width - 28 * s, 30 * s}, notice_, 20 * s);
  }
  if (overlayOpen()) {
    const Layout l = layout(screen);
    fill({0, 0, screen.x, screen.y}, {0, 0, 0, 0.5f});
    fill(l.box, {0.15f, 0.15f, 0.18f, 1});
    if (dialogOpen()) {
      const Dialog& d = dialogs_.front();
      text(l.texts[0], d.text, 22 * l.scale);
      for (size_t i = 0; i < l.buttons.size(); ++i) {
        fill(l.buttons[i], {0.3f, 0.3f, 0.36f, 1});
        // Offset by one because texts[0] is the message.
        text(l.texts[i + 1], d.buttons[i], 20 * l.scale);
      }
    } else {
      text(l.texts[0], panelTitle_, 26 * l.scale);
      for (size_t i = 0; i < panelLines_.size(); ++i)
        text(l.texts[i + 1], panelLines_[i], 19 * l.scale);
      text(l.texts[panelLines_.size() + 1], "Esc or a click outside closes this", 15 * l.scale,
           {0.6f, 0.65f, 0.7f, 1});
      fill(l.close, {0.3f, 0.3f, 0.36f, 1});
      text(l.texts.back(), "X", 20 * l.scale);
    }
  }
  if (devOverlay) {
    // The 16 is the 8 pixel margin above the first line and the same below the last.
    const float h = kLine * (devLines_.size() + status_.size()) + 16;
    fill({0, 0, screen.x, h}, {0, 0, 0, 0.65f});
    float y = 8;
    for (auto& [k, v] : status_) {
      text({10, y, screen.x - 20, kLine}, k + ": " + v, 16, Color::yellow());
      y += kLine;
    }
    for (auto& line : devLines_) {
      text({10, y, screen.x - 20, kLine}, line, 16);
      y += kLine;
    }
  }
  return out;
}

}  // namespace gunsim
