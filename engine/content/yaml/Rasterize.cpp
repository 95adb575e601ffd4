/*
 * Decodes an SVG or PNG held in memory into tightly packed RGBA bytes through SDL_image, reporting
 * failure as text in the result's error.
 */
#include "engine/content/yaml/Rasterize.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "engine/platform/ImageCodec.h"

namespace gunsim {

std::string sizeText(double w, double h) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0fx%.0f", w, h);
  return buf;
}

DrawnPixels drawHere(const std::string& bytes, bool svg) {
  DrawnPixels out;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* raw = !rw ? nullptr : svg ? IMG_LoadSVG_RW(rw) : IMG_LoadPNG_RW(rw);
  // The image loaders leave the stream open, so it is closed here whether or not they succeeded.
  if (rw) SDL_RWclose(rw);
  SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (raw) SDL_FreeSurface(raw);
  if (!s) {
    out.error = IMG_GetError();
    if (out.error.empty()) out.error = "the rasterizer gave no reason";
    return out;
  }
  // Tested before the pixel buffer is allocated.
  if (!pictureFits(s->w, s->h)) {
    out.error = "came out " + sizeText(s->w, s->h);
    SDL_FreeSurface(s);
    return out;
  }
  out.width = s->w;
  out.height = s->h;
  out.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
  SDL_LockSurface(s);
  // Copied row by row because SDL may pad rows: pitch can exceed width * 4, while the output has
  // no gaps.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(out.rgba.data() + static_cast<size_t>(y) * s->w * 4,
                static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                static_cast<size_t>(s->w) * 4);
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return out;
}

}  // namespace gunsim
