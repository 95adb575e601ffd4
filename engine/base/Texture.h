// Pictures in memory: a texture holds RGBA pixels (rows top to bottom); a sprite is a rectangle
// of a texture with a pivot and a size in world units. Renderers upload a texture when its
// version changes; nothing here knows about a graphics library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace gunsim {

struct Texture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, straight (not premultiplied) alpha
  uint64_t version = 1;       // bump after changing pixels
  std::string source;         // where it came from, for messages
  // Art that never changes: the renderer may free the pixels once it holds its own copy (so
  // they are not kept twice); nothing else reads them then.
  bool pixelsOnlyForUpload = false;

  static std::shared_ptr<Texture> make(int w, int h, std::string source = {}) {
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    t->source = std::move(source);
    return t;
  }
};

// How a picture is laid over what is drawn before it: mixed by its alpha, or its colour (times
// its alpha) added, which only brightens (light: flashes, glows, sparks).
enum class BlendMode : uint8_t { Alpha, Additive };

struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect rect;                  // pixels of the texture, origin top-left
  Vec2 pivot{0.5f, 0.5f};     // 0..1 of the rect, from its lower-left
  float pixelsPerUnit = 100;  // texture pixels per world unit
  std::string name;

  Vec2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }

  // A sprite showing the whole texture.
  static std::shared_ptr<Sprite> of(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100,
                                    Vec2 pivot = {0.5f, 0.5f}) {
    auto s = std::make_shared<Sprite>();
    s->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    s->texture = std::move(texture);
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
  }
};

// A sound in memory: mono float samples.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;
  float length() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0;
  }
};

}  // namespace gunsim
