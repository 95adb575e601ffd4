#include "engine/platform/UrlOpener.h"

#include <cctype>
#include <string_view>

namespace gunsim {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool isOpenableUrl(const std::string& url) {
  // The address ends up on a command line (xdg-open and friends), so anything that could read
  // as an option or split into several arguments is refused outright.
  if (url.empty() || url.front() == '-') return false;
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  for (std::string_view scheme : {"http://", "https://"}) {
    if (startsWithNoCase(url, scheme)) return url.size() > scheme.size();
  }
  return false;
}

}  // namespace gunsim
