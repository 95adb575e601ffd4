// [app] Every overlay a player can open closes every way a player tries (Escape, its own
// button, a click outside it, the key that opened it, a change of screen) and leaves what is
// under it taking clicks again; what went to an overlay does not reach the game once it has
// closed. The program's event pump and screen effects over the real game, with the desktop host
// and the local game services, fed SDL events on SDL's dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/EventPump.h"
#include "app/ScreenEffects.h"
#include "app/host/DesktopHost.h"
#include "app/host/LocalGameServices.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "game/_gameControl.h"
#include "panel/guicontrol.h"
#include "tests/support/GameContent.h"

namespace gunsim {
namespace {

constexpr int kW = 1280, kH = 720;

class Window {
 public:
  Window() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    window_ = SDL_CreateWindow("overlays", 0, 0, kW, kH, 0);
    std::string error;
    renderer_ = SdlRenderer::headless(kW, kH, {}, &error);
    World& w = sim.world();
    w.setScreenSize({kW, kH});
    host_ = std::make_unique<DesktopHost>(w, effects, sim.dataDir());
    services_ = std::make_unique<LocalGameServices>(w, effects, sim.dataDir(), "player");
    w.services().host = host_.get();
    w.services().gameServices = services_.get();
    pump_.emplace(w, window_, *renderer_, effects);
    startScene(sim, "Start");
    seconds(0.6f);
  }
  ~Window() {
    pump_.reset();
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  bool ready() const { return window_ && renderer_; }

  // One frame of the program: the window's events, the host's callbacks, the world.
  void frame() {
    pump_->pump();
    host_->poll();
    sim.frame();
  }
  void seconds(float s) {
    for (float t = 0; t < s; t += 1.0f / 60) frame();
  }

  void keyEvent(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
    frame();
  }
  void key(SDL_Keycode k) {
    keyEvent(k, true);
    keyEvent(k, false);
  }
  // The left button at a pixel from the bottom-left, as picking counts.
  void buttonEvent(Vec2 at, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(kH - at.y);
    SDL_PushEvent(&e);
    frame();
  }
  // A finger at a pixel from the bottom-left.
  void fingerEvent(Vec2 at, Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = at.x / kW;
    e.tfinger.y = 1 - at.y / kH;
    SDL_PushEvent(&e);
    frame();
  }
  void click(Vec2 at) {
    buttonEvent(at, true);
    buttonEvent(at, false);
  }
  void clickOn(const std::string& name) { click(sim.screenPointOf(name)); }
  // The centre of a rectangle of the window's overlay (top-left pixels).
  void clickOverlay(Rect r) { click({r.x + r.width / 2, kH - (r.y + r.height / 2)}); }

  void toPistol() {
    _gameControl::revoBool = false;
    _gameControl::menuInt = 1;
    seconds(0.6f);
    _gameControl::gunNum = 1;
    _gameControl::menuInt = 3;
    seconds(0.8f);
  }

  Sim sim;
  ScreenEffects effects;

 private:
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<DesktopHost> host_;
  std::unique_ptr<LocalGameServices> services_;
  std::optional<EventPump> pump_;
};

bool contentPanelOpen(Window& w) {
  for (const char* panel : {"HelpPanel", "MoregamesPanel", "SettingsPanel"})
    if (w.sim.world().findObject(panel)) return true;
  return false;
}

// What is under the overlay takes a click again: the gun's trigger, a gun menu's gun, the main
// menu's handguns.
bool underTakesClicks(Window& w) {
  switch (_gameControl::menuInt) {
    case 3: {
      const size_t pulls = w.sim.statesPlayed("Telo/okidac").size();
      w.clickOn("okidac");
      return w.sim.statesPlayed("Telo/okidac").size() > pulls;
    }
    case 1:
      w.click({kW / 2, kH / 2});
      w.seconds(0.5f);
      return _gameControl::menuInt == 3;
    case 0:
      w.clickOn("handgun");
      return _gameControl::menuInt == 1;
    default:
      return false;
  }
}

enum class Close { Escape, OwnButton, ClickOutside, OpenerKey, ScreenChange };

const char* nameOf(Close c) {
  switch (c) {
    case Close::Escape:
      return "Escape";
    case Close::OwnButton:
      return "its own button";
    case Close::ClickOutside:
      return "a click outside";
    case Close::OpenerKey:
      return "the key that opened it";
    case Close::ScreenChange:
      return "a change of screen";
  }
  return "";
}

struct Overlay {
  const char* name;
  bool onPistol;  // else on the main menu
  SDL_Keycode opener;
  std::function<bool(Window&)> up;
  std::function<void(Window&)> pressOwnButton;
};

const Overlay kOverlays[] = {
    {"the keys", true, SDLK_h, [](Window& w) { return !!w.sim.world().findObject("HelpPanel"); },
     [](Window& w) { w.clickOn("closeBtn"); }},
    {"the settings", true, SDLK_o,
     [](Window& w) { return !!w.sim.world().findObject("SettingsPanel"); },
     [](Window& w) { w.clickOn("closeBtn"); }},
    {"more games", false, SDLK_m,
     [](Window& w) { return !!w.sim.world().findObject("MoregamesPanel"); },
     [](Window& w) { w.clickOn("closeBtn"); }},
    {"the leaderboard", false, SDLK_l, [](Window& w) { return w.effects.panelOpen(); },
     [](Window& w) {
       w.clickOverlay(w.effects.layout({kW, kH}).close);
     }},
    {"the exit question", false, SDLK_ESCAPE, [](Window& w) { return w.effects.dialogOpen(); },
     [](Window& w) {
       w.clickOverlay(w.effects.layout({kW, kH}).buttons.back());
     }},
};

TEST(Overlays, EachClosesEveryWayAndLeavesTheScreenTakingClicks) {
  for (const Overlay& o : kOverlays) {
    for (Close how : {Close::Escape, Close::OwnButton, Close::ClickOutside, Close::OpenerKey,
                      Close::ScreenChange}) {
      SCOPED_TRACE(std::string(o.name) + ", closed by " + nameOf(how));
      Window w;
      ASSERT_TRUE(w.ready());
      if (o.onPistol) w.toPistol();
      w.key(o.opener);
      w.seconds(0.3f);
      ASSERT_TRUE(o.up(w)) << "it opens";
      switch (how) {
        case Close::Escape:
          w.key(SDLK_ESCAPE);
          break;
        case Close::OwnButton:
          o.pressOwnButton(w);
          break;
        case Close::ClickOutside:
          w.click({12, kH / 2});
          break;
        case Close::OpenerKey:
          w.key(o.opener);
          break;
        case Close::ScreenChange:  // as a delayed back step or a pick would
          _gameControl::revoBool = false;
          _gameControl::menuInt = o.onPistol ? 2 : 1;
          break;
      }
      w.seconds(1.2f);
      EXPECT_FALSE(w.effects.overlayOpen());
      EXPECT_FALSE(contentPanelOpen(w));
      EXPECT_EQ(_gameControl::menuInt, how == Close::ScreenChange ? 1 : (o.onPistol ? 3 : 0))
          << "closing it did nothing else";
      EXPECT_TRUE(underTakesClicks(w));
      EXPECT_TRUE(w.sim.errors().empty()) << w.sim.errors().front();
    }
  }
}

// The camera-permission question, asked from the open settings: it closes every way, and the
// settings under it take clicks again.
TEST(Overlays, TheFlashlightQuestionClosesEveryWayBackToTheSettings) {
  for (Close how : {Close::Escape, Close::OwnButton, Close::ClickOutside, Close::OpenerKey,
                    Close::ScreenChange}) {
    SCOPED_TRACE(std::string("closed by ") + nameOf(how));
    Window w;
    w.toPistol();
    w.key(SDLK_o);
    w.key(SDLK_6);
    ASSERT_TRUE(w.effects.dialogOpen());
    switch (how) {
      case Close::Escape:
        w.key(SDLK_ESCAPE);
        break;
      case Close::OwnButton:
        w.clickOverlay(w.effects.layout({kW, kH}).buttons.back());
        break;
      case Close::ClickOutside:
        w.click({12, kH / 2});
        break;
      case Close::OpenerKey:
        w.key(SDLK_6);
        break;
      case Close::ScreenChange:
        _gameControl::menuInt = 2;
        break;
    }
    w.seconds(1.2f);
    EXPECT_FALSE(w.effects.overlayOpen());
    EXPECT_FALSE(guicontrol::hasCameraPremission) << "closing it says no";
    if (how == Close::ScreenChange) {
      EXPECT_FALSE(contentPanelOpen(w)) << "the settings went with the screen";
      EXPECT_TRUE(underTakesClicks(w));
      continue;
    }
    ASSERT_TRUE(w.sim.world().findObject("SettingsPanel")) << "the settings stay open";
    const bool ammo = _gameControl::ammo;
    w.clickOn("ammoBtn");
    EXPECT_NE(_gameControl::ammo, ammo);
  }
}

// A click, a touch or a key that went to a dialog does not act on the game, then or when it is
// let go after the dialog has closed: the click and the touch fall outside the exit question's
// box, over the handguns, and cancel it; the sign-in key is held while it is up.
TEST(Overlays, WhatWentToADialogDoesNotReachTheGame) {
  enum class Input { Click, Touch, Key };
  for (Input input : {Input::Click, Input::Touch, Input::Key}) {
    SCOPED_TRACE(input == Input::Click ? "click" : input == Input::Touch ? "touch" : "key");
    Window w;
    w.seconds(0.5f);  // signed in by now
    const bool signedIn = w.sim.world().gameServices().signedIn();
    w.key(SDLK_ESCAPE);
    w.seconds(0.2f);
    ASSERT_TRUE(w.effects.dialogOpen());
    // The handguns' left end, left of the question's box.
    const Vec2 handguns = w.sim.screenPointOf("handgun") - Vec2{130, 0};
    switch (input) {
      case Input::Click:
        w.buttonEvent(handguns, true);
        EXPECT_FALSE(w.effects.dialogOpen());
        w.buttonEvent(handguns, false);
        break;
      case Input::Touch:
        w.fingerEvent(handguns, SDL_FINGERDOWN);
        EXPECT_FALSE(w.effects.dialogOpen());
        w.fingerEvent(handguns, SDL_FINGERUP);
        break;
      case Input::Key:
        w.keyEvent(SDLK_g, true);
        w.key(SDLK_ESCAPE);
        w.keyEvent(SDLK_g, false);
        break;
    }
    w.seconds(0.5f);
    EXPECT_FALSE(w.effects.dialogOpen());
    EXPECT_EQ(_gameControl::menuInt, 0) << "the handguns were not picked";
    EXPECT_EQ(w.sim.world().gameServices().signedIn(), signedIn) << "G did not sign out";
    EXPECT_FALSE(w.sim.world().app().quitRequested());
  }
}

// The window's overlays are laid out for the window: at every size the box is inside it, and
// every text and button inside the box (the renderer draws a text no wider than its rectangle).
TEST(Overlays, TheirTextsAndButtonsKeepInsideThemAtEveryWindowSize) {
  const std::vector<std::string> board = {
      "1. a player with a name far longer than any leaderboard expects  123456789",
      "2. someone  1000",
      "3. someone else  999",
      "4. p  10",
      "5. q  9",
      "6. r  8",
      "7. s  7",
      "8. t  6",
      "9. u  5",
      "10. v  4",
      "Your rank: 11 of 12"};
  for (Vec2 size : {Vec2{640, 360}, Vec2{800, 600}, Vec2{1024, 768}, Vec2{1280, 800},
                    Vec2{2560, 1080}, Vec2{600, 900}}) {
    for (bool dialog : {false, true}) {
      SCOPED_TRACE(testing::Message() << (dialog ? "a dialog" : "the leaderboard") << " at "
                                      << size.x << "x" << size.y);
      ScreenEffects effects;
      if (dialog)
        effects.dialog("Allow the flashlight to be used for every shot, now and later?",
                       {"Allow", "Deny"}, nullptr);
      else
        effects.showPanel("Leaderboard", board);
      const ScreenEffects::Layout l = effects.layout(size);
      auto inside = [](Rect in, Rect out) {
        return in.x >= out.x && in.y >= out.y && in.x + in.width <= out.x + out.width + 0.01f &&
               in.y + in.height <= out.y + out.height + 0.01f;
      };
      EXPECT_TRUE(inside(l.box, {0, 0, size.x, size.y}));
      EXPECT_EQ(l.texts.size(), dialog ? 3u : board.size() + 3);
      for (const Rect& t : l.texts) EXPECT_TRUE(inside(t, l.box)) << t.x << "," << t.y;
      for (const Rect& b : l.buttons) EXPECT_TRUE(inside(b, l.box));
      if (!dialog) {
        EXPECT_TRUE(inside(l.close, l.box));
      }
      // The drawn commands are these rectangles.
      size_t texts = 0;
      for (const OverlayCommand& c : effects.commands(size))
        if (!c.text.empty()) {
          ++texts;
          EXPECT_TRUE(inside(c.rect, l.box)) << c.text;
        }
      EXPECT_EQ(texts, l.texts.size());
    }
  }
}

}  // namespace
}  // namespace gunsim
