/*
 * Records each host call before deciding its outcome, so a call that then throws is still counted
 * and seen by onCall.
 */
#include "engine/host/RecordingHost.h"

#include <algorithm>

#include "engine/base/Error.h"

namespace gunsim {

std::string RecordingHost::call(const std::string& method, const std::vector<std::string>& args) {
  calls_.push_back({method, args});
  if (onCall) onCall(calls_.back());
  // Checked before the answers, so a failing method throws even when it has one.
  if (failing_.count(method)) throw GameError("host call " + method + " failed");
  auto it = answers_.find(method);
  return it == answers_.end() ? std::string() : it->second;
}

int RecordingHost::count(const std::string& method) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                        [&](const HostCall& c) { return c.method == method; }));
}

}  // namespace gunsim
