// Opens web pages in the desktop's browser through SDL.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/UrlOpener.h"

namespace gunsim {

class SdlUrlOpener final : public UrlOpener {
 public:
  // What actually hands an address to the system; returns false when it could not.
  using SystemOpener = std::function<bool(const std::string& url)>;

  // The default opener is SDL_OpenURL; tests pass their own.
  SdlUrlOpener();
  explicit SdlUrlOpener(SystemOpener opener);

  // Only addresses that isOpenableUrl accepts reach the system; others are logged and dropped.
  void open(const std::string& url) override;

 private:
  SystemOpener opener_;
};

}  // namespace gunsim
