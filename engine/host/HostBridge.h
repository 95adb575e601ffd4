// The host activity: named calls with text arguments, answered with a text (empty when the
// method has no result). A failing call throws GameError in its caller. Callbacks come back as
// messages by name with one text argument.
#pragma once

#include <string>
#include <vector>

namespace gunsim {

class HostBridge {
 public:
  virtual ~HostBridge() = default;
  virtual std::string call(const std::string& method, const std::vector<std::string>& args) = 0;
};

}  // namespace gunsim
