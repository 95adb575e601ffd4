// The diagnostic log. Lines are kept exactly as the behaviours write them; sinks (the console,
// the tracer, the test harness) see every line as it is written.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gunsim {

enum class LogLevel { Info, Warning, Error };

const char* logLevelName(LogLevel level);  // "info", "warning", "error"

struct LogLine {
  LogLevel level;
  std::string text;
  long frame;   // frame count when written
  double time;  // game time when written
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void warning(std::string_view text) { write(LogLevel::Warning, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  static void write(LogLevel level, std::string_view text);

  // Sinks by id; remove with the id that add returned.
  static int addSink(Sink sink);
  static void removeSink(int id);

  // Stamp for the lines that follow (set by the frame loop).
  static void setClock(long frame, double time);
};

}  // namespace gunsim
