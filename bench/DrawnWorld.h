// A world whose every frame the software renderer draws offscreen, as a headless run draws it
// (1280x720 RGBA unless told), for the benchmarks of drawn frames.
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace gunsim {

struct DrawnWorld {
  // windowFormat: XRGB8888, a desktop window's format, instead of RGBA.
  explicit DrawnWorld(int width = 1280, int height = 720, bool windowFormat = false)
      : renderer(softwareRenderer(width, height, windowFormat)) {
    world.setScreenSize({static_cast<float>(width), static_cast<float>(height)});
    world.services().renderer = renderer.get();
    renderer->setDrawEveryFrame(true);
  }
  // The dummy video driver first: the renderer needs SDL, not a display.
  static std::unique_ptr<SdlRenderer> softwareRenderer(int width, int height, bool windowFormat) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(0);
    SdlRenderer::Options options;
    options.windowFormat = windowFormat;
    return SdlRenderer::headless(width, height, options);
  }
  std::unique_ptr<SdlRenderer> renderer;
  World world;
};

}  // namespace gunsim
