// The script runner: drives a world one command a line (see docs/scripting.md). Every command is
// checked when the file is read, so a typo stops the run before the first frame; names are
// looked up when their line runs.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Value.h"

namespace gunsim {

class World;
class Object;
class RecordingHost;

// "FILE:LINE: what" for a line that cannot be read or run.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptCommand {
  int line = 0;
  std::string name;               // "tap", "frames", ...
  std::vector<std::string> args;  // words after the name
  std::string rest;               // everything after the name's first argument, for values
};

// Reads a script; throws ScriptError naming the line of an unknown command or a bad argument.
std::vector<ScriptCommand> parseScript(std::istream& in, const std::string& fileName);

class ScriptRunner {
 public:
  struct Hooks {
    RecordingHost* host = nullptr;  // host-answer and host-fail need it
    // Saves a picture of what is on screen now; false when it cannot.
    std::function<bool(const std::string& path)> screenshot;
    // Prints what `state` read.
    std::function<void(const std::string& name, const Value& value)> state;
    float step = 1.0f / 60.0f;  // seconds a frame lasts, for `wait`
    // Runs before each frame the script steps (the desktop host delivers its callbacks here).
    std::function<void()> beforeFrame;
    // True when the run is to end (an end signal always is): no more frames, no more commands.
    std::function<bool()> stopped;
  };

  ScriptRunner(World& world, Hooks hooks, std::string fileName = "script");

  // Runs every command, until the run is stopped; throws ScriptError at the first that cannot
  // run.
  void run(const std::vector<ScriptCommand>& commands);
  void run(const ScriptCommand& command);

  // What a NAME argument names: an active object by name, "@CLASS" (the object of the first live
  // behaviour of that class) or "@CLASS.FIELD" (the object that field references). Null if none.
  Object* resolve(const std::string& name) const;
  // A registered static, Time.timeScale / Time.fixedDeltaTime, Input.acceleration, or a field of
  // the first live behaviour of the class. Empty when nothing of that name can be read.
  std::optional<Value> readState(const std::string& fullName) const;
  // The centre of a named active object's collider (or its origin) on screen, in pixels from the
  // bottom left, where a finger would go to touch it. Empty when there is none or no camera.
  std::optional<Vec2> fingerPoint(const std::string& name) const;

 private:
  [[noreturn]] void fail(const ScriptCommand& c, const std::string& what) const;
  Object& need(const ScriptCommand& c, const std::string& name) const;
  Vec2 screenPointOf(const ScriptCommand& c, Object& o) const;
  std::optional<Vec2> fingerPoint(Object& o) const;
  // An end signal, or the hook's own reasons to stop.
  bool stopped() const;
  void frames(int n);
  // Runs frames while any download is in flight, for at most that many seconds of real time.
  void settle(float seconds);

  World& world_;
  Hooks hooks_;
  std::string file_;
};

}  // namespace gunsim
