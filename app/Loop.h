// The program's frames. Each one reads the window's events, advances the screen effects and the
// tilt, and steps the world. A script's commands run before the frames, the window staying live
// between them.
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

  // Runs the commands in turn, reading the window's events before each; stops early when the
  // window is closed. Throws ScriptError for a command that cannot run.
  void runScript(ScriptRunner& runner, const std::vector<ScriptCommand>& script);
  // Runs `limit` frames, or, with none, until the window is closed or the game quits.
  void runFrames(std::optional<long> limit);

 private:
  void readEvents();
  void frame();

  Parts p_;
  bool quit_ = false;
};

}  // namespace gunsim
