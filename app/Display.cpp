#include "app/Display.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "engine/content/Assets.h"
#include "engine/core/Camera.h"
#include "engine/render/NullRender.h"
#include "engine/render/openal/OpenAlOutput.h"

namespace gunsim {

namespace {

constexpr const char* kTryHeadless = "; run with --headless to play without a window\n";

// Without a Wayland socket to reach, SDL's Wayland probe only prints that it has none; the user's
// own choice of driver still wins. A page has only the browser's.
void skipUnreachableWayland() {
#ifdef __EMSCRIPTEN__
  return;
#endif
  if (std::getenv("SDL_VIDEODRIVER") || std::getenv("WAYLAND_DISPLAY") ||
      std::getenv("XDG_RUNTIME_DIR"))
    return;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
}

}  // namespace

Display::~Display() {
  renderer_.reset();
  audio_.reset();
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool Display::open(const Options& options) {
  // The program catches SIGTERM and SIGINT itself (in main), headless too.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::string error;
  if (options.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_EVENTS);
    renderer_ = SdlRenderer::headless(options.width, options.height, {}, &error);
    audio_ = std::make_unique<NullAudioOutput>();
  } else {
    if (!openWindow(options)) return false;
    renderer_ = SdlRenderer::forWindow(window_, {}, &error);
    audio_ = OpenAlOutput::open();
    if (!audio_) {
      std::cerr << "gunsim: no audio device; the game plays silently\n";
      audio_ = std::make_unique<NullAudioOutput>();
    }
  }
  if (!renderer_) {
    std::cerr << "gunsim: " << error << "\n";
    return false;
  }
  return true;
}

bool Display::openWindow(const Options& options) {
  skipUnreachableWayland();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "gunsim: no display (" << SDL_GetError() << ")" << kTryHeadless;
    return false;
  }
  // SDL may fall back to a driver with no screen at all; that is no display either.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    std::cerr << "gunsim: no display (only SDL's " << driver << " video driver is available)"
              << kTryHeadless;
    return false;
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("gunsim", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_) {
    std::cerr << "gunsim: no window (" << SDL_GetError() << ")" << kTryHeadless;
    return false;
  }
  return true;
}

float artDensity(const Options& options) {
  // The window's own height, or the desktop's when it opens fullscreen.
  int height = options.height;
  if (!options.headless && options.fullscreen) {
    skipUnreachableWayland();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      SDL_DisplayMode mode;
      if (SDL_GetDesktopDisplayMode(0, &mode) == 0) height = mode.h;
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }
  return pixelDensityFor(static_cast<float>(height), Camera().orthographicSize * 2);
}

}  // namespace gunsim
