// PNG encoding and decoding through SDL_image.
#pragma once

#include <thread>

#include "engine/platform/ImageCodec.h"

namespace gunsim {

class SdlImageCodec final : public ImageCodec {
 public:
  SdlImageCodec();
  ~SdlImageCodec() override;

  // Empty (and logged) when the texture has no pixels or cannot be encoded.
  std::vector<uint8_t> encodePng(const Texture& texture) override;
  // Accepts PNG bytes only, of a size pictureFits allows; anything else fails without being looked
  // at further. Touches no shared state and does not log, so it may run off the frame loop; on a
  // thread other than the one that made the codec it also drops that thread's SDL state afterwards
  // (SDL only frees it for threads it started itself), so such a thread must not use SDL for
  // anything else.
  std::shared_ptr<Texture> decodePng(const std::vector<uint8_t>& bytes,
                                     std::string& error) override;

 private:
  std::shared_ptr<Texture> decode(const std::vector<uint8_t>& bytes, std::string& error);

  std::thread::id owner_;
};

}  // namespace gunsim
