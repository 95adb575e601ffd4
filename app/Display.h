// Where the program draws and plays: a window with its renderer and sound, or, headless, an
// offscreen picture and silence. SDL lives as long as the display.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace gunsim {

class Display {
 public:
  Display() = default;
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Opens what the options ask for; false, with the reason on standard error, when it cannot.
  bool open(const Options& options);

  SDL_Window* window() const { return window_; }  // null when headless
  SdlRenderer& renderer() const { return *renderer_; }
  AudioOutput& audio() const { return *audio_; }

 private:
  bool openWindow(const Options& options);

  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<AudioOutput> audio_;
};

// The pixel density art is rasterized at when content loads: what a camera of the default view
// height shows on the window the options open (ArtDensity follows the screen from then on).
float artDensity(const Options& options);

}  // namespace gunsim
