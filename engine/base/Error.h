// The error model: a step that needs something that is not there throws GameError; the engine
// catches it at the boundary of the call it made, logs it and goes on with the next call.
#pragma once

#include <stdexcept>
#include <string>

namespace gunsim {

class GameError : public std::runtime_error {
 public:
  explicit GameError(const std::string& what) : std::runtime_error(what) {}
};

// Bad content or a bad value for a field; the loader adds the file and line.
class ContentError : public std::runtime_error {
 public:
  explicit ContentError(const std::string& what, int line = 0)
      : std::runtime_error(what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

}  // namespace gunsim
