// What happened in a frame, for the test harness and the tracer: animation states played,
// sounds, particle emits, objects made and destroyed, host calls, addresses opened, stored
// values, texts and downloads handed over.
// Nothing is built when nobody listens.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gunsim {

enum class EventKind {
  Anim,
  Sound,
  Emit,
  Spawn,
  Destroy,
  Scene,
  Host,
  Url,
  Store,
  Text,
  State,
  Download
};

const char* eventKindName(EventKind kind);  // "anim", "sound", ...

struct Event {
  EventKind kind;
  std::string obj;                // object path from its root, or the name of what was spawned
  std::string text;               // state, text, host method, url, store key, static name
  double value = 0;               // pitch, particle count, stored or static value
  std::vector<std::string> args;  // host call arguments; a stored string value; a download's error
  long frame = 0;
  double time = 0;
};

class EventBus {
 public:
  using Listener = std::function<void(const Event&)>;
  int listen(Listener l) {
    listeners_.emplace_back(next_, std::move(l));
    return next_++;
  }
  void unlisten(int id) {
    std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
  }
  bool listening() const { return !listeners_.empty(); }
  void emit(Event e) {
    for (auto& [id, l] : listeners_) l(e);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_ = 1;
};

}  // namespace gunsim
