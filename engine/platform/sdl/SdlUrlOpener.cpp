/*
 * Passes an address to a replaceable opener function once isOpenableUrl accepts it, and otherwise
 * logs it with control characters masked.
 */
#include "engine/platform/sdl/SdlUrlOpener.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace gunsim {

namespace {

bool openWithSdl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::error("urls: cannot open " + url + ": " + SDL_GetError());
  return false;
}

// Refused addresses come from outside; keep them from forging extra log lines.
std::string printable(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    // Without the cast, bytes of 0x80 and up would be negative where char is signed, and UTF-8
    // text would turn into question marks.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return out;
}

}  // namespace

SdlUrlOpener::SdlUrlOpener() : opener_(openWithSdl) {}

SdlUrlOpener::SdlUrlOpener(SystemOpener opener) : opener_(std::move(opener)) {}

void SdlUrlOpener::open(const std::string& url) {
  if (!isOpenableUrl(url)) {
    Log::warning("urls: refused to open \"" + printable(url) + "\"");
    return;
  }
  if (opener_) opener_(url);
}

}  // namespace gunsim
