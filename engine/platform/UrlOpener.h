// Opens a web page in the system's browser or store. Only http and https addresses are passed
// on; anything else is refused with a warning.
#pragma once

#include <string>

namespace gunsim {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void open(const std::string& url) = 0;
};

// True for an address that may be handed to the system: http or https, not starting with '-'.
bool isOpenableUrl(const std::string& url);

}  // namespace gunsim
