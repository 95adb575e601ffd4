// Helpers of the renderer tests.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Texture.h"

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

}  // namespace gunsim
