// PNG encoding and decoding of textures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Texture.h"

namespace gunsim {

// The largest picture made anywhere (downloads, content art), refused before any pixel exists
// whatever the file's size: 64 MB of RGBA at most.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr long long kMaxPicturePixels = 4096LL * 4096;

inline bool pictureFits(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;
  virtual std::vector<uint8_t> encodePng(const Texture& texture) = 0;
  // Null with error set when the bytes are not a PNG picture.
  virtual std::shared_ptr<Texture> decodePng(const std::vector<uint8_t>& bytes,
                                             std::string& error) = 0;
};

}  // namespace gunsim
