// A host that records every call, answers as told and fails when told to. Used by tests and by
// scripted runs of the program.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/host/HostBridge.h"

namespace gunsim {

struct HostCall {
  std::string method;
  std::vector<std::string> args;
};

class RecordingHost final : public HostBridge {
 public:
  std::string call(const std::string& method, const std::vector<std::string>& args) override;

  // What call(method) returns from now on (default: empty).
  void answer(const std::string& method, const std::string& value) { answers_[method] = value; }
  // Calls of method throw from now on.
  void fail(const std::string& method) { failing_.insert(method); }
  void heal(const std::string& method) { failing_.erase(method); }

  const std::vector<HostCall>& calls() const { return calls_; }
  int count(const std::string& method) const;
  void clear() { calls_.clear(); }

  // Sees each call as it is made (the tracer, the developer overlay).
  std::function<void(const HostCall&)> onCall;

 private:
  std::vector<HostCall> calls_;
  std::map<std::string, std::string> answers_;
  std::set<std::string> failing_;
};

}  // namespace gunsim
