// PNG encoding and decoding of textures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Texture.h"

namespace gunsim {

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;
  virtual std::vector<uint8_t> encodePng(const Texture& texture) = 0;
  // Null with error set when the bytes are not a PNG picture.
  virtual std::shared_ptr<Texture> decodePng(const std::vector<uint8_t>& bytes,
                                             std::string& error) = 0;
};

}  // namespace gunsim
