// Helpers of the renderer tests.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Texture.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace gunsim {

// A square texture of one opaque colour.
inline std::shared_ptr<Texture> solid(uint8_t r, uint8_t g, uint8_t b, int size = 20) {
  auto t = Texture::make(size, size, "solid");
  for (size_t i = 0; i < t->rgba.size(); i += 4) {
    t->rgba[i] = r;
    t->rgba[i + 1] = g;
    t->rgba[i + 2] = b;
    t->rgba[i + 3] = 255;
  }
  return t;
}

// The software renderer a headless run draws with, w by h pixels; a failure and null without one.
inline std::unique_ptr<SdlRenderer> headlessRenderer(int w, int h) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Init(0);
  std::string error;
  auto renderer = SdlRenderer::headless(w, h, {}, &error);
  EXPECT_TRUE(renderer) << error;
  return renderer;
}

}  // namespace gunsim
