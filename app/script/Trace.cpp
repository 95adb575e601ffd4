/*
 * Turns what happens in a run into JSON text, one object a line, and writes it to a stream. Each
 * line builder opens the object with "ev", appends fields that bring their own leading comma, and
 * ends with stamp, which adds frame and time and closes the brace. Tracer feeds log lines, world
 * events, host calls and state reads through these builders into one write. It holds the world,
 * the stream and the host without owning them, so they must outlive it.
 */
#include "app/script/Trace.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Chars.h"
#include "engine/core/World.h"
#include "engine/host/RecordingHost.h"

namespace gunsim {

std::string jsonNumber(double value) {
  // JSON has no NaN or infinity.
  if (!std::isfinite(value)) return "null";
  // Whole values below 1e15 fit a long long exactly, so 3.0 prints as "3"; the bound also keeps a
  // value like 1e300 from overflowing the cast.
  if (value == std::floor(value) && std::abs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  // Values that came from a float print as that float ("0.2", not "0.200000003").
  float f = static_cast<float>(value);
  return static_cast<double>(f) == value ? shortestText(f) : shortestText(value);
}

namespace {
// Game time is a sum of float frame lengths; to the microsecond is all it means.
std::string stamp(long frame, double time) {
  // Rounds to six decimals, so a time of 0.0166666675 prints as 0.016667.
  return ",\"f\":" + std::to_string(frame) + ",\"t\":" + jsonNumber(std::round(time * 1e6) / 1e6) +
         "}";
}
// The value must be JSON already, from jsonQuote or jsonNumber; nothing is escaped here.
std::string field(const char* name, const std::string& jsonValue) {
  return std::string(",\"") + name + "\":" + jsonValue;
}
}  // namespace

std::string traceLine(const Event& e) {
  std::string s = std::string("{\"ev\":\"") + eventKindName(e.kind) + "\"";
  switch (e.kind) {
    case EventKind::Anim:
      s += field("obj", jsonQuote(e.obj)) + field("state", jsonQuote(e.text));
      break;
    case EventKind::Sound:
      s += field("obj", jsonQuote(e.obj)) + field("pitch", jsonNumber(e.value));
      break;
    case EventKind::Emit:
      s += field("obj", jsonQuote(e.obj)) + field("n", jsonNumber(e.value));
      break;
    case EventKind::Spawn:
    case EventKind::Destroy:
    case EventKind::Scene:
      s += field("name", jsonQuote(e.obj.empty() ? e.text : e.obj));
      break;
    case EventKind::Host: {
      std::string args = "[";
      for (size_t i = 0; i < e.args.size(); ++i) args += (i ? "," : "") + jsonQuote(e.args[i]);
      s += field("method", jsonQuote(e.text)) + field("args", args + "]");
      break;
    }
    case EventKind::Url:
      s += field("url", jsonQuote(e.text.empty() ? e.obj : e.text));
      break;
    case EventKind::Store:
      // A stored string travels in args; a number in value.
      s += field("key", jsonQuote(e.text)) +
           field("value", e.args.empty() ? jsonNumber(e.value) : jsonQuote(e.args[0]));
      break;
    case EventKind::Text:
      s += field("obj", jsonQuote(e.obj)) + field("text", jsonQuote(e.text));
      break;
    case EventKind::State:
      s += field("name", jsonQuote(e.text)) + field("value", jsonNumber(e.value));
      break;
    case EventKind::Download:
      // An empty error is a download that arrived whole.
      s += field("url", jsonQuote(e.text)) +
           field("error", jsonQuote(e.args.empty() ? std::string() : e.args[0]));
      break;
  }
  return s + stamp(e.frame, e.time);
}

std::string traceLine(const LogLine& line) {
  return std::string("{\"ev\":\"log\",\"level\":\"") + logLevelName(line.level) + "\"" +
         field("text", jsonQuote(line.text)) + stamp(line.frame, line.time);
}

std::string traceLine(const HostCall& call, long frame, double time) {
  // Going through an Event gives recorded calls the same layout as Host events.
  Event e{EventKind::Host, {}, call.method, 0, call.args, frame, time};
  return traceLine(e);
}

std::string traceStateLine(const std::string& name, const Value& value, long frame, double time) {
  std::string v =
      value.kind() == Value::Kind::Number ? jsonNumber(value.asNumber()) : value.toJson();
  return "{\"ev\":\"state\"" + field("name", jsonQuote(name)) + field("value", v) +
         stamp(frame, time);
}

Tracer::Tracer(World& world, std::ostream& out, RecordingHost* host)
    : world_(world), out_(out), host_(host) {
  sink_ = Log::addSink([this](const LogLine& l) { write(traceLine(l)); });
  listener_ = world_.events().listen([this](const Event& e) {
    // With a recording host, a Host event is dropped here so that a call is not written twice;
    // without one, it is written from the event.
    if (e.kind == EventKind::Host && host_) return;  // the host's own record comes below
    write(traceLine(e));
  });
  // The call carries no time of its own, so the world's clock is read as it happens.
  if (host_)
    host_->onCall = [this](const HostCall& c) {
      write(traceLine(c, world_.time().frameCount, world_.time().time));
    };
}

Tracer::~Tracer() {
  // All three callbacks capture this, so none may stay registered once the tracer is gone.
  Log::removeSink(sink_);
  world_.events().unlisten(listener_);
  if (host_) host_->onCall = nullptr;
}

void Tracer::state(const std::string& name, const Value& value) {
  write(traceStateLine(name, value, world_.time().frameCount, world_.time().time));
}

void Tracer::write(const std::string& line) {
  out_ << line << '\n';
  // Flushing each line keeps the trace complete up to the last event if the run ends abruptly.
  out_.flush();
}

}  // namespace gunsim
