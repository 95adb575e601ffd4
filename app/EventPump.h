// The window's events, turned into what the game reads. A key presses the buttons bound to it
// (Escape and Backspace are the back key); the left mouse button is the pointer and touch 0,
// fingers are touches 1 and up; the arrow keys or a right-button drag tilt the phone. F11 and
// Alt+Enter switch fullscreen, F1 the developer overlay.
//
// While one of the window's overlays (a dialog, the leaderboard panel) is up it takes every
// click, touch and key: Escape, Backspace and the key that opened it close it, Enter picks a
// dialog's first button, and a key, click or touch that went to it does not reach the game
// when it is let go after the overlay has closed. A change of the game's screen closes it.
//
// A game controller: its left stick tilts the phone; its right stick or d-pad is the aiming
// stick (the arrow keys too, when neither is pushed); B is the back key, and its other buttons
// press the buttons bound to "pad " + the button's name ("pad a", "pad rightshoulder", and the
// right trigger as "pad righttrigger").
#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/base/Math.h"

namespace gunsim {

class World;
class Input;
class SdlRenderer;
class ScreenEffects;

class EventPump {
 public:
  EventPump(World& world, SDL_Window* window, SdlRenderer& renderer, ScreenEffects& effects);
  ~EventPump();
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  // Reads every event waiting.
  void pump();
  // True once the window has been closed.
  bool closed() const { return closed_; }
  // Eases the tilt toward the arrow keys held for dt seconds and gives it to the accelerometer,
  // unless a drag or a controller's left stick tilts it; sets the aiming stick.
  void tilt(float dt);
  // The device's own accelerometer (a phone's browser), in g: it tilts the phone from now on,
  // unless a drag or a controller's left stick does.
  void deviceTilt(Vec3 g) { device_ = g; }

 private:
  void key(const SDL_KeyboardEvent& e);
  void mouseButton(const SDL_MouseButtonEvent& e);
  void mouseMotion(const SDL_MouseMotionEvent& e);
  void finger(const SDL_TouchFingerEvent& e);
  void fingerDown(SDL_FingerID finger, Vec2 at);
  void controllerAdded(int deviceIndex);
  void controllerRemoved(SDL_JoystickID id);
  void controllerButton(const SDL_ControllerButtonEvent& e);
  void controllerAxis(const SDL_ControllerAxisEvent& e);
  // A controller's stick, each axis -1..1 with y up; zero inside the dead zone.
  Vec2 stick(SDL_GameControllerAxis x, SDL_GameControllerAxis y) const;
  Vec2 aimingStick(const Uint8* keys) const;
  void toggleFullscreen();
  // An overlay that opened since the last look belongs to the key pressed just before.
  void noticeOverlay();
  // The game's screen: its scene and its menu states, so an overlay closes when it changes.
  std::string screen() const;
  // A window position in points, as a drawing pixel from the bottom left.
  Vec2 toPixels(float x, float y) const;

  World& world_;
  Input& input_;
  SDL_Window* window_;
  SdlRenderer& renderer_;
  ScreenEffects& effects_;
  bool closed_ = false;
  // How far the phone is from level, in g: eased toward the arrow keys, or set by a drag.
  Vec2 keyTilt_, dragTilt_;
  std::optional<Vec3> device_;
  bool dragging_ = false;
  // An SDL finger's touch id.
  std::map<SDL_FingerID, int> fingers_;
  // The controllers plugged in, by joystick id; the first one aims and tilts.
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  bool rightTriggerDown_ = false;
  // What went to an overlay, so that letting it go does not reach the game.
  std::set<SDL_Keycode> overlayKeys_;
  std::set<SDL_FingerID> overlayFingers_;
  bool overlayPointer_ = false;
  // The key pressed in the last pump, the key that opened the overlay up, and what was up.
  std::string lastKey_, opener_;
  bool overlayWasOpen_ = false;
  std::string screen_;
};

}  // namespace gunsim
