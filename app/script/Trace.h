// The tracer: what happens in a run as JSON Lines, one event a line, each stamped with the frame
// `f` and the game time `t`. Log lines come from a log sink, host calls from the recording host,
// everything else from the world's events. The format is read by other programs; see
// docs/scripting.md.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "engine/base/Events.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"

namespace gunsim {

class World;
class RecordingHost;
struct HostCall;

// A number as JSON: integers without a fraction, others in the shortest exact form.
std::string jsonNumber(double value);

// One line of the trace (without the newline) for each kind of record.
std::string traceLine(const Event& e);
std::string traceLine(const LogLine& line);
std::string traceLine(const HostCall& call, long frame, double time);
std::string traceStateLine(const std::string& name, const Value& value, long frame, double time);

class Tracer {
 public:
  // Starts listening; host may be null (no host calls are traced then).
  Tracer(World& world, std::ostream& out, RecordingHost* host = nullptr);
  ~Tracer();
  Tracer(const Tracer&) = delete;
  Tracer& operator=(const Tracer&) = delete;

  // The line the `state` command prints.
  void state(const std::string& name, const Value& value);

 private:
  void write(const std::string& line);
  World& world_;
  std::ostream& out_;
  RecordingHost* host_;
  int sink_ = 0;
  int listener_ = 0;
};

}  // namespace gunsim
