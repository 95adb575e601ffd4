// The program's frames. Each one reads the window's events, advances the screen effects and the
// tilt, and steps the world. A script's commands run before the frames, the window staying live
// between them. Both stop, even within a command, when the window is closed, the game quits or
// an end signal arrives.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/script/Script.h"

namespace gunsim {

class Application;
class EventPump;
class FixedStepClock;
class ScreenEffects;
class SdlRenderer;
class World;

class Loop {
 public:
  struct Parts {
    World& world;
    SdlRenderer& renderer;
    ScreenEffects& effects;
    const Application& application;
    EventPump* events = nullptr;                 // null without a window
    const FixedStepClock* fixedClock = nullptr;  // null: frames last as long as they take
    std::function<void()> beforeFrame;           // the desktop host's callbacks arrive here
  };

  explicit Loop(Parts parts) : p_(std::move(parts)) {}

  // Runs the commands in turn, reading the window's events before each. Throws ScriptError for
  // a command that cannot run.
  void runScript(ScriptRunner& runner, const std::vector<ScriptCommand>& script);
  // Runs `limit` frames, or, with none, until the run is stopped.
  void runFrames(std::optional<long> limit);
  // One frame, for a caller that owns the loop (the browser's animation frames). False, and no
  // frame, once the run is stopped.
  bool step();
  // True once the window is closed, the game has quit or an end signal has come.
  bool stopped() const;

 private:
  void readEvents();
  void frame();

  Parts p_;
  bool closed_ = false;
};

}  // namespace gunsim
