// Sprites and sounds for the content loader. Private to the loader; behaviours see AssetSource.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/content/Assets.h"

namespace gunsim {

// What a sprite value names: "art/pistol/slide.svg" or {file, pixelsPerUnit, pivot}.
struct SpriteRequest {
  std::string file;  // relative to the content folder
  float pixelsPerUnit = 100;
  Vec2 pivot{0.5f, 0.5f};
  int line = 0;
};

class ContentSource final : public AssetSource {
 public:
  ContentSource(std::string dir, float pixelDensity, std::string cacheDir)
      : dir_(std::move(dir)), density_(pixelDensity), cacheDir_(std::move(cacheDir)) {}

  // Rasterizes on the first request for a file (at the first instantiate), then shares it.
  std::shared_ptr<Sprite> sprite(const Value& v) override;
  std::shared_ptr<AudioClip> audioClip(const Value& v) override;

  // Checks a sprite value without rasterizing: the file exists and its size can be read.
  // Returns a sprite of the right size with an empty texture. Throws ContentError.
  std::shared_ptr<Sprite> checkSprite(const Value& v);

  void addSound(const std::string& name, std::shared_ptr<AudioClip> clip) { sounds_[name] = clip; }
  bool hasSound(const std::string& name) const { return sounds_.count(name) > 0; }

 private:
  struct Art {
    int width = 0, height = 0;  // pixels after density
    std::shared_ptr<Texture> texture;
  };
  SpriteRequest parse(const Value& v) const;
  Art& art(const SpriteRequest& r);  // measured, not rasterized
  void rasterize(const std::string& file, Art& a);

  std::string dir_;
  float density_;
  std::string cacheDir_;
  std::map<std::string, Art> art_;
  std::map<std::string, std::shared_ptr<AudioClip>> sounds_;
};

// Rasterizes SVG text (or decodes PNG bytes) to a texture of the given size. Throws ContentError.
std::shared_ptr<Texture> rasterizeImage(const std::string& bytes, bool svg, int width, int height,
                                        const std::string& source);

// Builds a sound from its parameters (see docs/content.md). Throws ContentError with lines.
std::shared_ptr<AudioClip> synthesize(const std::string& name, const Value& params);

}  // namespace gunsim
