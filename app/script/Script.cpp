/*
 * Turns a script's text into commands and plays them against a World. parseScript checks the whole
 * text before anything runs, so a bad line ends in a ScriptError with no command carried out, and
 * run converts numbers without checking them again. Each command either changes input or calls
 * into the game, and frames steps the world so that the change is seen. Names are looked up when a
 * command runs, since objects come and go between frames. The hooks supply what belongs to the
 * program, such as the recording host, screenshots and state output; the page also uses the name
 * and state lookups without running a script.
 */
#include "app/script/Script.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <thread>

#include "engine/base/Stop.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/host/RecordingHost.h"
#include "engine/platform/Downloads.h"

namespace gunsim {

namespace {

struct Syntax {
  const char* name;
  int minArgs, maxArgs;  // -1: any number
};

// A new command needs a row here and a branch in ScriptRunner::run: parseScript refuses names that
// have no row, and run fails on those that have no branch.
constexpr Syntax kCommands[] = {
    {"frames", 1, 1},     {"wait", 1, 1},         {"press", 1, 1},     {"release", 0, 0},
    {"tap", 1, 1},        {"pointer", 2, 2},      {"down", 0, 0},      {"up", 0, 0},
    {"swipe", 3, 3},      {"key", 1, 1},          {"tilt", 3, 3},      {"invoke", 1, -1},
    {"message", 2, -1},   {"host-answer", 1, -1}, {"host-fail", 1, 1}, {"state", 1, 1},
    {"screenshot", 1, 1}, {"settle", 0, 1},
};

// How long `settle` waits for downloads when the script does not say.
constexpr float kSettleSeconds = 10;

// Frames of a swipe's movement, between its first and last frame.
constexpr int kSwipeSteps = 10;

// The whole word must be a number: "1.5x" leaves text at end and is refused. Infinity, NaN and
// values too large for a float fail isfinite. out is written even on failure.
bool parseFloat(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end && *end == 0 && !s.empty() && std::isfinite(out);
}

// The most frames one command may run; a `wait` is held to the same count at the scripts' step.
constexpr long kMaxFrames = 100000000;
// About 1666666.7 seconds. The limit keeps the frame count that run computes for a wait within an
// int at 60 steps a second.
constexpr double kMaxWaitSeconds = kMaxFrames / 60.0;

// out is left alone on failure. An overflowing number comes back from strtol as the largest or
// smallest long, so the range check refuses it too.
bool parseCount(const std::string& s, int& out) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (!end || *end || s.empty() || v < 0 || v > kMaxFrames) return false;
  out = static_cast<int>(v);
  return true;
}

std::string lineError(const std::string& file, int line, const std::string& what) {
  return file + ":" + std::to_string(line) + ": " + what;
}

// The text after the first `skip` words of s.
std::string after(const std::string& s, int skip) {
  // Inner spacing survives, which joining the split words would lose: skipping 2 words of "message
  // Gun Reload 2  fast" gives "Reload 2  fast". Text with no more than skip words gives an empty
  // string.
  size_t i = 0;
  for (int w = 0; w < skip; ++w) {
    i = s.find_first_not_of(" \t", i);
    if (i == std::string::npos) return {};
    i = s.find_first_of(" \t", i);
    if (i == std::string::npos) return {};
  }
  i = s.find_first_not_of(" \t", i);
  return i == std::string::npos ? std::string() : s.substr(i);
}

}  // namespace

std::vector<ScriptCommand> parseScript(std::istream& in, const std::string& fileName) {
  std::vector<ScriptCommand> out;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    // Counted before blank and comment lines are skipped, so errors name the line as an editor
    // shows it.
    ++line;
    // A # starts a comment anywhere in the line, so no argument can contain one.
    if (size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
      text.pop_back();
    std::istringstream words(text);
    ScriptCommand c;
    c.line = line;
    if (!(words >> c.name)) continue;
    for (std::string w; words >> w;) c.args.push_back(w);
    // Everything after the command and its first argument, for commands whose last argument is
    // free text.
    c.rest = after(text, 2);
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kCommands)
      if (c.name == s.name) syntax = &s;
    if (!syntax) throw ScriptError(lineError(fileName, line, "unknown command " + c.name));
    const int n = static_cast<int>(c.args.size());
    if (n < syntax->minArgs || (syntax->maxArgs >= 0 && n > syntax->maxArgs))
      throw ScriptError(lineError(fileName, line, "wrong number of arguments for " + c.name));
    float f = 0;
    int count;
    auto bad = [&](const std::string& what) {
      throw ScriptError(lineError(fileName, line, what + " for " + c.name));
    };
    if (c.name == "frames" && !parseCount(c.args[0], count)) bad("not a frame count");
    if (c.name == "wait" && (!parseFloat(c.args[0], f) || f < 0)) bad("not a number of seconds");
    // Uses the f parsed by the check above, which has thrown if the word was no number.
    if (c.name == "wait" && f > kMaxWaitSeconds)
      bad("more than " + std::to_string(kMaxFrames) + " frames");
    if (c.name == "settle" && !c.args.empty() && (!parseFloat(c.args[0], f) || f < 0))
      bad("not a number of seconds");
    if (c.name == "pointer" || c.name == "tilt")
      for (auto& a : c.args)
        if (!parseFloat(a, f)) bad("not a number: " + a);
    if (c.name == "swipe" && (!parseFloat(c.args[1], f) || !parseFloat(c.args[2], f)))
      bad("not a number");
    if (c.name == "key" && c.args[0] != "back") bad("unknown key " + c.args[0]);
    // run splits these names at the first dot and relies on there being one.
    if ((c.name == "invoke" || c.name == "state") && c.args[0].find('.') == std::string::npos)
      bad("expected CLASS.NAME");
    out.push_back(std::move(c));
  }
  return out;
}

// The hook is optional; without it only a signal stops the runner.
bool ScriptRunner::stopped() const {
  return stopSignal() || (hooks_.stopped && hooks_.stopped());
}

ScriptRunner::ScriptRunner(World& world, Hooks hooks, std::string fileName)
    : world_(world), hooks_(std::move(hooks)), file_(std::move(fileName)) {}

// Always throws. Callers such as need and screenPointOf depend on that, as they dereference the
// pointer or optional right after it.
void ScriptRunner::fail(const ScriptCommand& c, const std::string& what) const {
  throw ScriptError(lineError(file_, c.line, what));
}

void ScriptRunner::frames(int n) {
  // A stop (a signal, the game quitting, the window closed) cuts a long wait short; the loop
  // ends the script after this command.
  for (int i = 0; i < n && !stopped(); ++i) {
    if (hooks_.beforeFrame) hooks_.beforeFrame();
    world_.step();
  }
}

// Downloads take real time, so these frames keep the real-time pace of the step: the game sees
// them arrive as it would in a window.
void ScriptRunner::settle(float seconds) {
  using Clock = std::chrono::steady_clock;
  const auto step = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<float>(hooks_.step > 0 ? hooks_.step : 1.0f / 60.0f));
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<float>(seconds));
  // next advances by whole steps from the start, not from the end of each frame. A 5 ms frame at
  // 60 a second is followed by a sleep of about 11.7 ms, and a late one by a shorter sleep or
  // none. Reaching the deadline with downloads still in flight is not an error.
  auto next = Clock::now();
  while (world_.downloads().inFlight() > 0 && Clock::now() < deadline && !stopped()) {
    frames(1);
    next += step;
    std::this_thread::sleep_until(std::min(next, deadline));
  }
}

// Three forms: "Name" is an object's name, "@Class" the object carrying that component, and
// "@Class.field" the object that field refers to. The result may be null, destroyed or inactive,
// so callers check it before use.
Object* ScriptRunner::resolve(const std::string& name) const {
  if (name.empty() || name[0] != '@') return world_.findObject(name);
  std::string cls = name.substr(1), fieldName;
  if (size_t dot = cls.find('.'); dot != std::string::npos) {
    fieldName = cls.substr(dot + 1);
    cls.erase(dot);
  }
  Component* c = world_.findComponent(cls);
  if (!c) return nullptr;
  if (fieldName.empty()) return &c->object();
  const ClassInfo* info = Registry::find(cls);
  const FieldBinding* f = info ? info->field(fieldName) : nullptr;
  if (!f || !f->object) return nullptr;
  return f->object(*c);
}

Object& ScriptRunner::need(const ScriptCommand& c, const std::string& name) const {
  Object* o = resolve(name);
  if (!o || o->destroyed() || !o->activeInHierarchy()) fail(c, "no active object " + name);
  return *o;
}

Vec2 ScriptRunner::screenPointOf(const ScriptCommand& c, Object& o) const {
  std::optional<Vec2> at = fingerPoint(o);
  if (!at) fail(c, "no camera draws " + o.name());
  return *at;
}

// Aims at the centre of the box collider if there is one, since the object's own position may lie
// outside its box. The centre is in the object's local space and must be transformed first.
std::optional<Vec2> ScriptRunner::fingerPoint(Object& o) const {
  Camera* cam = world_.cameraFor(o);
  if (!cam) return std::nullopt;
  Vec3 centre = o.transform().position();
  if (auto* box = o.get<BoxCollider>()) centre = o.transform().transformPoint(box->center);
  Vec3 s = cam->worldToScreenPoint(centre);
  return Vec2{s.x, s.y};
}

// Returns nothing where need would throw, so the page can ask about an object that is not there.
std::optional<Vec2> ScriptRunner::fingerPoint(const std::string& name) const {
  Object* o = resolve(name);
  if (!o || o->destroyed() || !o->activeInHierarchy()) return std::nullopt;
  return fingerPoint(*o);
}

// Registered statics are tried first, then the built-in names, then a field of a live component.
// An object field that refers to nothing yields a default Value, while nullopt means the name
// cannot be read at all.
std::optional<Value> ScriptRunner::readState(const std::string& fullName) const {
  if (auto v = Registry::readStatic(fullName)) return v;
  if (fullName == "Time.timeScale") return Value::number(world_.time().timeScale);
  if (fullName == "Input.acceleration") {
    const Vec3 g = world_.input().acceleration();
    return Value::list({Value::number(g.x), Value::number(g.y), Value::number(g.z)});
  }
  if (fullName == "Time.fixedDeltaTime") return Value::number(world_.time().fixedDeltaTime);
  size_t dot = fullName.find('.');
  if (dot == std::string::npos) return std::nullopt;
  const std::string cls = fullName.substr(0, dot), fieldName = fullName.substr(dot + 1);
  Component* c = world_.findComponent(cls);
  const ClassInfo* info = Registry::find(cls);
  const FieldBinding* f = info ? info->field(fieldName) : nullptr;
  if (!c || !f) return std::nullopt;
  if (f->object) {
    Object* o = f->object(*c);
    return o ? Value::string(o->name()) : Value();
  }
  if (f->read) return f->read(*c);
  return std::nullopt;
}

// A stop returns normally and drops the remaining commands; a failing command leaves by exception.
void ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
  for (const ScriptCommand& c : commands) {
    if (stopped()) return;
    run(c);
  }
}

void ScriptRunner::run(const ScriptCommand& c) {
  Input& in = world_.input();
  const auto& a = c.args;
  auto num = [](const std::string& s) { return std::strtof(s.c_str(), nullptr); };
  // Pointer and touch 0 are kept in step, so game code reading either sees the same finger.
  auto goDown = [&](Vec2 at) {
    in.setPointer(at, true);
    in.touchDown(0, at);
  };
  auto goUp = [&] {
    in.setPointerDown(false);
    in.touchUp(0);
  };

  if (c.name == "frames") {
    frames(std::stoi(a[0]));
  } else if (c.name == "wait") {
    const float step = hooks_.step > 0 ? hooks_.step : 1.0f / 60.0f;
    // The small subtraction absorbs float rounding: 0.5 s at 1/60 may divide to slightly over 30
    // and would otherwise round up to 31. A wait of 0.51 s is 30.6 steps and runs 31 frames.
    frames(static_cast<int>(std::ceil(num(a[0]) / step - 1e-4)));
  } else if (c.name == "settle") {
    settle(a.empty() ? kSettleSeconds : num(a[0]));
  } else if (c.name == "press" || c.name == "tap") {
    goDown(screenPointOf(c, need(c, a[0])));
    // The world must step once with the finger down; lifting it at once would leave no frame in
    // which a tap is held. A press stays down until a release or up.
    frames(1);
    if (c.name == "tap") {
      goUp();
      frames(1);
    }
  } else if (c.name == "release" || c.name == "up") {
    goUp();
    frames(1);
  } else if (c.name == "down") {
    goDown(in.pointerPosition());
    frames(1);
  } else if (c.name == "pointer") {
    // Runs no frame, so the move is seen at the next command that does. A following down presses
    // at this position.
    Vec2 p{num(a[0]), num(a[1])};
    in.movePointer(p);
    in.touchMove(0, p);
  } else if (c.name == "swipe") {
    // The start is measured once, so the path stays straight even if the object moves along. A
    // swipe by 200 pixels advances 20 a frame, ends exactly on its target, and takes 12 frames
    // with the first and last.
    Vec2 from = screenPointOf(c, need(c, a[0]));
    Vec2 by{num(a[1]), num(a[2])};
    goDown(from);
    frames(1);
    for (int i = 1; i <= kSwipeSteps; ++i) {
      Vec2 p = from + by * (static_cast<float>(i) / kSwipeSteps);
      in.movePointer(p);
      in.touchMove(0, p);
      frames(1);
    }
    goUp();
    frames(1);
  } else if (c.name == "key") {
    in.pressBack();
    frames(1);
  } else if (c.name == "tilt") {
    in.setAcceleration({num(a[0]), num(a[1]), num(a[2])});
  } else if (c.name == "invoke") {
    const size_t dot = a[0].find('.');
    const std::string cls = a[0].substr(0, dot), method = a[0].substr(dot + 1);
    Component* target = world_.findComponent(cls);
    if (!target) fail(c, "no live behaviour of class " + cls);
    const ClassInfo* info = Registry::find(cls);
    const MessageHandler* handler = info ? info->message(method) : nullptr;
    if (!handler) fail(c, cls + " has no message " + method);
    // "invoke Gun.fire 3 4" passes "3 4" as one string; with no argument the handler gets a null
    // pointer, not an empty string.
    const std::string arg = c.rest;
    World::guarded([&] { (*handler)(*target, a.size() > 1 ? &arg : nullptr); });
  } else if (c.name == "message") {
    Object& o = need(c, a[0]);
    // c.rest still begins with the message name, so one more word is skipped.
    const std::string arg = after(c.rest, 1);
    if (a.size() > 2)
      o.sendMessage(a[1], arg);
    else
      o.sendMessage(a[1]);
  } else if (c.name == "host-answer" || c.name == "host-fail") {
    if (!hooks_.host) fail(c, c.name + " needs the recording host (a run without --dev)");
    if (c.name == "host-fail")
      hooks_.host->fail(a[0]);
    else
      hooks_.host->answer(a[0], c.rest);
  } else if (c.name == "state") {
    auto v = readState(a[0]);
    if (!v) fail(c, "nothing to read as " + a[0]);
    if (hooks_.state) hooks_.state(a[0], *v);
  } else if (c.name == "screenshot") {
    if (!hooks_.screenshot || !hooks_.screenshot(a[0])) fail(c, "cannot save screenshot " + a[0]);
  } else {
    // parseScript refuses unknown names, so this catches a table row that has no branch here.
    fail(c, "unknown command " + c.name);
  }
}

}  // namespace gunsim
