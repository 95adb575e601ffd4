// A world whose every frame the software renderer draws offscreen at 1280x720, as a headless run
// draws it, for the benchmarks of drawn frames.
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace gunsim {

struct DrawnWorld {
  DrawnWorld() {
    world.services().renderer = renderer.get();
    renderer->setDrawEveryFrame(true);
  }
  // The dummy video driver first: the renderer needs SDL, not a display.
  static std::unique_ptr<SdlRenderer> softwareRenderer() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(0);
    return SdlRenderer::headless(1280, 720, {});
  }
  std::unique_ptr<SdlRenderer> renderer = softwareRenderer();
  World world;
};

}  // namespace gunsim
