// Sprites and sounds for the content loader. Private to the loader; behaviours see AssetSource.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/yaml/ContentLoader.h"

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
  ContentSource(std::string dir, float pixelDensity, std::string cacheDir,
                double rasterizeSeconds = ContentOptions{}.rasterizeSeconds)
      : dir_(std::move(dir)),
        density_(pixelDensity),
        cacheDir_(std::move(cacheDir)),
        rasterizeSeconds_(rasterizeSeconds) {}

  // The pixels are made when the loader first sees the file; here they come from memory or the
  // disk cache and are shared.
  std::shared_ptr<Sprite> sprite(const Value& v) override;
  std::shared_ptr<AudioClip> audioClip(const Value& v) override;
  void setPixelDensity(float density) override;

  // Checks a sprite value: the file lies in the content folder, its size is within the limits
  // and it rasterizes (or its pixels are in the cache already). Returns a sprite of the right
  // size with an empty texture. Throws ContentError.
  std::shared_ptr<Sprite> checkSprite(const Value& v);

  // A checked sound's parameters, and the text they were read from (the disk cache's key); its
  // samples are made when it is first used, or read from the cache.
  void addSound(const std::string& name, Value params, const std::string& text);
  // Another name for a sound added before; both give the one clip.
  void addAlias(const std::string& name, const std::string& target) { aliases_[name] = target; }
  bool hasSound(const std::string& name) const { return sounds_.count(name) > 0; }
  // Checks a sound value names a sound; returns a clip of that name without samples. Throws
  // ContentError.
  std::shared_ptr<AudioClip> checkAudioClip(const Value& v);

  // How many pictures this source has rasterized (the others came from the disk cache).
  int rasterized() const { return rasterized_; }

 private:
  struct Given {
    std::weak_ptr<Sprite> sprite;
    float pixelsPerUnit = 100;  // as the content asked, before density
  };
  struct Art {
    int width = 0, height = 0;  // pixels as the rasterizer made them (the cache keeps that size)
    float density = 1;          // what the drawing was scaled by: below the screen's for a big one
    double drawingWidth = 0;    // the SVG's own width; 0 for a PNG
    std::string cacheFile;      // where its pixels are kept, when they are
    std::shared_ptr<Texture> texture;  // kept from the check when there is no cache to read
    float madeAt = 0;                  // the source's density it was made for
    std::vector<Given> given;          // the sprites handed out, made again on a new density
  };
  void fill(Sprite& s, const std::string& file, Art& a, float pixelsPerUnit);
  SpriteRequest parse(const Value& v) const;
  Art& art(const SpriteRequest& r);  // measured and rasterized once
  void measure(const std::string& file, const std::string& bytes, Art& a) const;
  void prepare(const std::string& file, const std::string& bytes, Art& a);
  std::shared_ptr<Texture> pixels(const std::string& file, Art& a);
  std::shared_ptr<Texture> rasterize(const std::string& file, const std::string& bytes,
                                     const Art& a);

  std::string dir_;
  float density_;
  std::string cacheDir_;
  double rasterizeSeconds_;
  int rasterized_ = 0;
  std::map<std::string, Art> art_;
  struct Sound {
    std::string name;
    Value params;
    std::string cacheFile;            // empty: no cache
    std::shared_ptr<AudioClip> clip;  // made on first use
  };
  Sound& sound(const Value& v);
  std::map<std::string, Sound> sounds_;
  std::map<std::string, std::string> aliases_;
};

// Rasterizes SVG text (or decodes PNG bytes) to a texture of the given size, in a child process
// given at most seconds for it. Throws ContentError.
std::shared_ptr<Texture> rasterizeImage(const std::string& bytes, bool svg, int width, int height,
                                        const std::string& source,
                                        double seconds = ContentOptions{}.rasterizeSeconds);

// The drawing size of an SVG as its root element gives it (width and height, else the viewBox).
// False, with why, when there is none.
bool svgSize(const std::string& text, double& width, double& height, std::string& why);

// Builds a sound from its parameters (see docs/content.md). Throws ContentError with lines.
std::shared_ptr<AudioClip> synthesize(const std::string& name, const Value& params);
// The checks of synthesize without making the samples. Throws ContentError with lines.
void checkSound(const std::string& name, const Value& params);

}  // namespace gunsim
