/*
 * Drains SDL's queue once per pump() and routes each event either to an open overlay or to the
 * game's Input and shortcut buttons. The overlay is asked first, and what it takes is remembered
 * by key, finger or pointer so that the matching release can be swallowed later. Positions are
 * converted to drawing pixels with a bottom-left origin before Input sees them. tilt() works apart
 * from the queue: it polls the held keys and sticks and picks one source for the acceleration.
 */
#include "app/EventPump.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "app/ScreenEffects.h"
#include "engine/base/Log.h"
#include "engine/components/Button.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace gunsim {

namespace {

// The lower-case form is what Button::key is compared with; the unsigned char matters because
// tolower is undefined for negative values.
std::string lowerKeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

// Presses or releases the buttons whose shortcut is that key.
void shortcut(World& world, const std::string& key, bool down) {
  // Buttons are gathered first and acted on afterwards, because a button's action may add or
  // remove objects while forEachObject is still walking them.
  std::vector<Button*> buttons;
  world.forEachObject([&](Object& o) {
    if (!o.activeInHierarchy() || o.destroyed()) return true;
    for (Button* b : o.getAll<Button>())
      if (b->enabled() && b->key == key) buttons.push_back(b);
    return true;
  });
  for (Button* b : buttons) World::guarded([&] { down ? b->pressButton() : b->releaseButton(); });
}

bool isEnter(SDL_Keycode k) {
  return k == SDLK_RETURN || k == SDLK_KP_ENTER;
}

bool isBack(SDL_Keycode k) {
  return k == SDLK_ESCAPE || k == SDLK_BACKSPACE;
}

// The statics whose change is a change of the game's screen: the main flow's and the classic
// front end's menu states.
constexpr const char* kScreenStates[] = {"_gameControl.menuInt", "thegame.menuInt"};

// Of a stick's full throw, what counts as at rest: worn sticks do not centre exactly.
constexpr float kDeadZone = 0.25f;
// A trigger counts as pulled past this, and as let go below the lower mark.
constexpr Sint16 kTriggerPulled = 16000, kTriggerLetGo = 8000;

}  // namespace

EventPump::EventPump(World& world, SDL_Window* window, SdlRenderer& renderer,
                     ScreenEffects& effects)
    : world_(world),
      input_(world.input()),
      window_(window),
      renderer_(renderer),
      effects_(effects) {
  // Controllers already plugged in arrive as "added" events.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::warning(std::string("no game controllers: ") + SDL_GetError());
}

EventPump::~EventPump() {
  // The controllers have to be closed while their subsystem is still running.
  for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void EventPump::pump() {
  // Looks before lastKey_ is cleared: an overlay that opened since the last pump is still credited
  // to the key handled in that pump.
  noticeOverlay();
  lastKey_.clear();
  const std::string now = screen();
  // Compared before any event is read, so a click or key in this pump cannot land on an overlay
  // left from the previous screen.
  if (now != screen_) effects_.closeAll();
  screen_ = now;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        key(e.key);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        mouseButton(e.button);
        break;
      case SDL_MOUSEMOTION:
        mouseMotion(e.motion);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        finger(e.tfinger);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        controllerAdded(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        controllerRemoved(e.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        controllerButton(e.cbutton);
        break;
      case SDL_CONTROLLERAXISMOTION:
        controllerAxis(e.caxis);
        break;
      default:
        break;
    }
  }
}

void EventPump::key(const SDL_KeyboardEvent& e) {
  if (e.repeat) return;
  const bool down = e.type == SDL_KEYDOWN;
  const SDL_Keycode k = e.keysym.sym;
  const bool alt = (e.keysym.mod & KMOD_ALT) != 0;
  const std::string name = lowerKeyName(k);
  if (down && (k == SDLK_F11 || (alt && isEnter(k)))) {
    toggleFullscreen();
    return;
  }
  if (down && k == SDLK_F1) {
    effects_.devOverlay = !effects_.devOverlay;
    return;
  }
  if (down && effects_.overlayOpen()) {
    // Recorded before the overlay is closed, since the release may come when no overlay is open
    // any more.
    overlayKeys_.insert(k);
    if (isBack(k) || name == opener_)
      effects_.dismiss();
    else if (isEnter(k))
      effects_.confirm();
    return;
  }
  // A key pressed before the overlay opened is not in the set, so its release still reaches its
  // button and does not leave it held.
  if (!down && overlayKeys_.erase(k)) return;  // its press went to an overlay
  lastKey_ = name;                             // a button acts on the key's release as well
  if (down && isBack(k))
    input_.pressBack();
  else if (!isBack(k))
    shortcut(world_, name, down);
  // Checked after each key, not just once per pump, so that a second key in the same pump is not
  // taken for the opener.
  noticeOverlay();
}

void EventPump::mouseButton(const SDL_MouseButtonEvent& e) {
  if (e.which == SDL_TOUCH_MOUSEID) return;  // touches arrive as touches
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  if (e.button == SDL_BUTTON_RIGHT) {
    dragging_ = down;
    // Cleared on press and on release, so each drag starts from level.
    dragTilt_ = {};
    return;
  }
  if (e.button != SDL_BUTTON_LEFT) return;
  Vec2 p = toPixels(static_cast<float>(e.x), static_cast<float>(e.y));
  if (down && effects_.overlayOpen()) {
    Vec2 size = renderer_.outputSize();
    // click() measures y from the top: in a 720 pixel high output, p.y of 700 becomes 20.
    effects_.click({p.x, size.y - p.y}, size);
    overlayPointer_ = true;
    return;
  }
  // The exchange drops this one release and clears the mark, so the next click is handled
  // normally.
  if (!down && std::exchange(overlayPointer_, false)) return;
  input_.setPointer(p, down);
  if (down)
    input_.touchDown(0, p);
  else
    input_.touchUp(0);
  noticeOverlay();
}

void EventPump::mouseMotion(const SDL_MouseMotionEvent& e) {
  if (e.which == SDL_TOUCH_MOUSEID) return;
  Vec2 p = toPixels(static_cast<float>(e.x), static_cast<float>(e.y));
  // 300 points of drag tilt the phone by a full g.
  if (dragging_) dragTilt_ = dragTilt_ + Vec2{e.xrel / 300.0f, -e.yrel / 300.0f};
  input_.movePointer(p);
  input_.touchMove(0, p);
}

void EventPump::finger(const SDL_TouchFingerEvent& e) {
  Vec2 size = renderer_.outputSize();
  // SDL gives finger positions as 0..1 from the top left: with a height of 720, an e.y of 0.25
  // becomes 540 from the bottom.
  Vec2 p{e.x * size.x, (1 - e.y) * size.y};
  if (e.type == SDL_FINGERDOWN) {
    if (effects_.overlayOpen()) {
      effects_.click({p.x, size.y - p.y}, size);
      overlayFingers_.insert(e.fingerId);
      return;
    }
    fingerDown(e.fingerId, p);
    noticeOverlay();
    return;
  }
  // Motion is swallowed as well, and the finger stays in the set until it lifts, even if the
  // overlay has closed meanwhile.
  if (overlayFingers_.count(e.fingerId)) {
    if (e.type == SDL_FINGERUP) overlayFingers_.erase(e.fingerId);
    return;
  }
  auto it = fingers_.find(e.fingerId);
  if (it == fingers_.end()) return;
  // The finger with the lowest touch id also moves the pointer.
  const bool first =
      it->second == std::min_element(fingers_.begin(), fingers_.end(), [](auto& a, auto& b) {
                      return a.second < b.second;
                    })->second;
  if (e.type == SDL_FINGERMOTION) {
    input_.touchMove(it->second, p);
    if (first) input_.movePointer(p);
  } else {
    input_.touchUp(it->second);
    if (first) input_.setPointer(p, false);
    fingers_.erase(it);
  }
}

void EventPump::fingerDown(SDL_FingerID finger, Vec2 at) {
  // The lowest touch id that no finger holds; 0 is the mouse's.
  int id = 1;
  // Ids are reused once freed: with 1 and 3 held, a new finger gets 2.
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.second == id; }))
    ++id;
  fingers_[finger] = id;
  input_.touchDown(id, at);
  // A further finger leaves a held pointer where it is and is seen as a touch only.
  if (!input_.pointerHeld()) input_.setPointer(at, true);
}

void EventPump::controllerAdded(int deviceIndex) {
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Log::warning(std::string("a game controller cannot be opened: ") + SDL_GetError());
    return;
  }
  // The added event carries a device index, but the removed event carries the joystick's instance
  // id, so the map is keyed by the latter.
  controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
}

void EventPump::controllerRemoved(SDL_JoystickID id) {
  auto it = controllers_.find(id);
  if (it == controllers_.end()) return;
  SDL_GameControllerClose(it->second);
  controllers_.erase(it);
}

// An overlay takes B as Escape and A as Enter, and nothing else.
void EventPump::controllerButton(const SDL_ControllerButtonEvent& e) {
  const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
  const auto button = static_cast<SDL_GameControllerButton>(e.button);
  if (effects_.overlayOpen()) {
    if (down && button == SDL_CONTROLLER_BUTTON_B) effects_.dismiss();
    if (down && button == SDL_CONTROLLER_BUTTON_A) effects_.confirm();
    return;
  }
  if (button == SDL_CONTROLLER_BUTTON_B) {
    if (down) input_.pressBack();
    return;
  }
  if (const char* name = SDL_GameControllerGetStringForButton(button))
    shortcut(world_, std::string("pad ") + name, down);
}

// The right trigger is an axis; past its mark it is a button.
void EventPump::controllerAxis(const SDL_ControllerAxisEvent& e) {
  if (e.axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return;
  // Two marks keep a trigger resting near one of them from flickering: at 12000 it stays pulled if
  // it was pulled, and stays released if it was not.
  const bool pulled = rightTriggerDown_ ? e.value > kTriggerLetGo : e.value > kTriggerPulled;
  if (pulled == rightTriggerDown_) return;
  rightTriggerDown_ = pulled;
  shortcut(world_, "pad righttrigger", pulled);
}

Vec2 EventPump::stick(SDL_GameControllerAxis x, SDL_GameControllerAxis y) const {
  if (controllers_.empty()) return {};
  SDL_GameController* c = controllers_.begin()->second;
  // SDL's stick y grows downward, hence the minus sign.
  Vec2 s{SDL_GameControllerGetAxis(c, x) / 32767.0f, -SDL_GameControllerGetAxis(c, y) / 32767.0f};
  // The dead zone is round, not per axis: a push of (0.2, 0.2) has length 0.28 and counts, while
  // (0.2, 0) does not.
  return s.length() < kDeadZone ? Vec2{} : s;
}

void EventPump::noticeOverlay() {
  const bool open = effects_.overlayOpen();
  // Only the change from closed to open sets the opener; keys pressed while the overlay is up
  // leave it alone.
  if (open && !overlayWasOpen_) opener_ = lastKey_;
  if (!open) opener_.clear();
  overlayWasOpen_ = open;
}

std::string EventPump::screen() const {
  // Builds a string such as "name/2/1"; a static that cannot be read adds nothing. Only equality
  // with the previous string matters.
  std::string s = world_.sceneName();
  for (const char* state : kScreenStates)
    if (auto v = Registry::readStatic(state)) s += "/" + std::to_string(v->asInt());
  return s;
}

void EventPump::toggleFullscreen() {
  // The desktop flag includes the plain fullscreen bit, so a window in either mode counts as
  // fullscreen.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

Vec2 EventPump::toPixels(float x, float y) const {
  // Window coordinates are points; the drawing (and picking) is in pixels, bottom-left origin.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  Vec2 px = renderer_.outputSize();
  // On a high-density screen with 1280x720 points and 2560x1440 pixels both scales are 2, so y =
  // 100 becomes 1440 - 200 = 1240. The max guards against dividing by a zero window size.
  float sx = px.x / std::max(ww, 1), sy = px.y / std::max(wh, 1);
  return {x * sx, px.y - y * sy};
}

void EventPump::tilt(float dt) {
  const Uint8* k = SDL_GetKeyboardState(nullptr);
  // SDL's key states are 0 or 1, so opposite arrows cancel out.
  Vec2 want{static_cast<float>(k[SDL_SCANCODE_RIGHT] - k[SDL_SCANCODE_LEFT]),
            static_cast<float>(k[SDL_SCANCODE_UP] - k[SDL_SCANCODE_DOWN])};
  want = effects_.overlayOpen() ? Vec2{} : want * 0.6f;  // an overlay takes the keys
  // Eases toward the held direction and back to level, like a hand turning a phone.
  float ease = std::min(1.0f, dt * 6);
  // At 60 frames a second this closes a tenth of the gap per frame; the cap at 1 keeps a frame
  // longer than a sixth of a second from overshooting.
  keyTilt_ = keyTilt_ + (want - keyTilt_) * ease;

  const Vec2 pad = stick(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY);
  // Set before the early return below, so aiming is updated whichever source tilts.
  input_.setStick(aimingStick(k));
  // The device's reading is passed on whole, with its own z; the code below has only x and y and
  // must derive z.
  if (device_ && !dragging_ && pad.length() == 0) return input_.setAcceleration(*device_);
  Vec2 t = dragging_ ? dragTilt_ : pad.length() > 0 ? pad : keyTilt_;
  t.x = std::clamp(t.x, -1.0f, 1.0f);
  t.y = std::clamp(t.y, -1.0f, 1.0f);
  // What x and y leave of 1 g goes to z, so level is (0, 0, -1) and a tilt of (0.6, 0) gives z =
  // -0.8. Without the max, a full diagonal (1, 1) would take the square root of -1.
  float z2 = std::max(0.0f, 1 - t.x * t.x - t.y * t.y);
  input_.setAcceleration({t.x, t.y, -std::sqrt(z2)});
}

// The right stick, else the d-pad, else the arrow keys.
Vec2 EventPump::aimingStick(const Uint8* keys) const {
  const Vec2 right = stick(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY);
  if (right.length() > 0) return right;
  auto held = [](bool plus, bool minus) { return static_cast<float>(plus) - minus; };
  if (!controllers_.empty()) {
    // The same controller stick() reads: the one with the lowest joystick id.
    SDL_GameController* c = controllers_.begin()->second;
    auto button = [c](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(c, b) != 0;
    };
    const Vec2 pad{
        held(button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)),
        held(button(SDL_CONTROLLER_BUTTON_DPAD_UP), button(SDL_CONTROLLER_BUTTON_DPAD_DOWN))};
    if (pad.length() > 0) return pad;
  }
  return {held(keys[SDL_SCANCODE_RIGHT], keys[SDL_SCANCODE_LEFT]),
          held(keys[SDL_SCANCODE_UP], keys[SDL_SCANCODE_DOWN])};
}

}  // namespace gunsim
