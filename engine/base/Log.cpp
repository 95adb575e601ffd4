/*
 * Keeps the sinks and the current clock in one state for the whole program, and stamps each
 * written line with that clock before handing it to the sinks in the order they were added.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <utility>

namespace gunsim {

namespace {
struct LogState {
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  long frame = 0;
  double time = 0;
};
// Built on first use, so logging also works during static initialisation.
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  LogLine line{level, std::string(text), s.frame, s.time};
  // A sink may remove itself while it runs, so walk a copy.
  auto sinks = s.sinks;
  // A sink removed during this loop still gets the current line.
  for (auto& [id, sink] : sinks) sink(line);
}

int Log::addSink(Sink sink) {
  LogState& s = state();
  s.sinks.emplace_back(s.nextId, std::move(sink));
  return s.nextId++;
}

// An unknown id removes nothing; ids are not reused.
void Log::removeSink(int id) {
  auto& v = state().sinks;
  v.erase(std::remove_if(v.begin(), v.end(), [id](auto& p) { return p.first == id; }), v.end());
}

void Log::setClock(long frame, double time) {
  state().frame = frame;
  state().time = time;
}

}  // namespace gunsim
