/*
 * Converts between RGBA textures and PNG bytes held in memory. encodePng() wraps the texture's
 * pixels in a surface and has SDL_image write through the stream callbacks below into a vector.
 * decodePng() calls decode(), which checks signature, header and size before SDL_image sees the
 * data, then copies the pixels out row by row. Failed encoding gives an empty vector, and failed
 * decoding gives null with a text in error. The thread that constructs the codec is remembered,
 * because decoding on another one needs SDL's per-thread data released.
 */
#include "engine/platform/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/base/Log.h"

namespace gunsim {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Each byte is widened before shifting, since a plain int has no room for a top byte of 0x80 or
// more. Bytes 0, 0, 1, 0 give 256.
uint32_t bigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// A growable memory stream for IMG_SavePNG_RW, which only knows how to write to an SDL_RWops.
struct MemoryStream {
  // Not owned: this points at encodePng's result, which must outlive the SDL_RWops.
  std::vector<uint8_t>* bytes;
  size_t position = 0;
};

MemoryStream& streamOf(SDL_RWops* rw) {
  return *static_cast<MemoryStream*>(rw->hidden.unknown.data1);
}

Sint64 streamSize(SDL_RWops* rw) {
  return static_cast<Sint64>(streamOf(rw).bytes->size());
}

Sint64 streamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  MemoryStream& s = streamOf(rw);
  Sint64 base = whence == RW_SEEK_SET   ? 0
                : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.position)
                                        : static_cast<Sint64>(s.bytes->size());
  // SDL_SetError returns -1, the failure value of a seek. Going past the end is allowed:
  // streamRead then finds nothing, and streamWrite fills the gap with zeros.
  if (base + offset < 0) return SDL_SetError("seek before the start");
  s.position = static_cast<size_t>(base + offset);
  return static_cast<Sint64>(s.position);
}

size_t streamRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
  MemoryStream& s = streamOf(rw);
  if (size == 0 || s.position >= s.bytes->size()) return 0;
  // Only whole items are read: with 10 bytes left and items of 4, two are copied and 2 bytes
  // remain. The test above rules out dividing by zero and a subtraction that wraps.
  size_t n = std::min(count, (s.bytes->size() - s.position) / size);
  std::memcpy(out, s.bytes->data() + s.position, n * size);
  s.position += n * size;
  return n;
}

size_t streamWrite(SDL_RWops* rw, const void* in, size_t size, size_t count) {
  MemoryStream& s = streamOf(rw);
  size_t n = size * count;
  // Grows only when the write passes the end: 8 bytes at position 4 turn 10 bytes into 12, while
  // overwriting earlier bytes keeps the length.
  if (s.position + n > s.bytes->size()) s.bytes->resize(s.position + n);
  std::memcpy(s.bytes->data() + s.position, in, n);
  s.position += n;
  return count;
}

// Frees only the SDL_RWops; the bytes stay with encodePng.
int streamClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

SdlImageCodec::SdlImageCodec() : owner_(std::this_thread::get_id()) {
  // Loading the PNG support once here, on the frame loop, keeps later decodes free of shared
  // state.
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    Log::error(std::string("images: PNG support is missing: ") + IMG_GetError());
  }
}

SdlImageCodec::~SdlImageCodec() = default;

std::vector<uint8_t> SdlImageCodec::encodePng(const Texture& texture) {
  std::vector<uint8_t> bytes;
  // The surface borrows the pixels without knowing the buffer's length, so the size must match
  // exactly: 2x3 needs 24 bytes.
  if (texture.width <= 0 || texture.height <= 0 ||
      texture.rgba.size() != static_cast<size_t>(texture.width) * texture.height * 4) {
    Log::error("images: cannot encode a texture of " + std::to_string(texture.width) + "x" +
               std::to_string(texture.height) + " with " + std::to_string(texture.rgba.size()) +
               " bytes");
    return bytes;
  }
  // SDL only reads the pixels here; the const_cast is for its C signature.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(texture.rgba.data()), texture.width, texture.height, 32,
      texture.width * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_RWops* rw = SDL_AllocRW();
  if (!surface || !rw) {
    Log::error(std::string("images: cannot encode: ") + SDL_GetError());
    // Either of the two may have been created, so each is freed on its own.
    if (surface) SDL_FreeSurface(surface);
    if (rw) SDL_FreeRW(rw);
    return bytes;
  }
  MemoryStream stream{&bytes};
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &stream;
  rw->size = streamSize;
  rw->seek = streamSeek;
  rw->read = streamRead;
  rw->write = streamWrite;
  rw->close = streamClose;
  // With freedst set, SDL_image closes rw through streamClose, so it must not be freed again here.
  int result = IMG_SavePNG_RW(surface, rw, /*freedst=*/1);
  // This leaves the pixels alone, as they belong to the texture.
  SDL_FreeSurface(surface);
  if (result != 0) {
    Log::error(std::string("images: cannot encode: ") + IMG_GetError());
    // A failed save may have written part of a picture, and callers must see an empty result.
    bytes.clear();
  }
  return bytes;
}

std::shared_ptr<Texture> SdlImageCodec::decodePng(const std::vector<uint8_t>& bytes,
                                                  std::string& error) {
  std::shared_ptr<Texture> texture = decode(bytes, error);
  // SDL keeps data such as its error text per thread and cannot clean up by itself for threads it
  // did not create. This runs after decode(), which has already copied any error text.
  if (std::this_thread::get_id() != owner_) SDL_TLSCleanup();
  return texture;
}

std::shared_ptr<Texture> SdlImageCodec::decode(const std::vector<uint8_t>& bytes,
                                               std::string& error) {
  // The signature is checked here rather than left to SDL_image, which would happily sniff
  // and decode any format it knows.
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kPngSignature, 8) != 0) {
    error = "not a PNG picture";
    return nullptr;
  }
  // The header chunk comes first; its size is checked before anything is allocated.
  if (bytes.size() < 33 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
    error = "not a PNG picture: no header";
    return nullptr;
  }
  // The 8 signature bytes, 4 of chunk length and 4 of chunk type put the width at offset 16 and
  // the height at 20. The 33 bytes required above cover the whole header chunk: 8 + 4 + 4 + 13 +
  // 4.
  uint32_t width = bigEndian32(bytes.data() + 16);
  uint32_t height = bigEndian32(bytes.data() + 20);
  if (!pictureFits(width, height)) {
    error = "PNG picture too large: " + std::to_string(width) + "x" + std::to_string(height);
    return nullptr;
  }

  // SDL takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    error = "PNG picture too large";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  // The loader does not close rw, so it is closed here whether or not loading worked.
  if (rw) SDL_RWclose(rw);
  SDL_Surface* rgba =
      loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (loaded) SDL_FreeSurface(loaded);
  if (!rgba) {
    // Reached when opening, loading or converting failed.
    error = std::string("broken PNG picture: ") + IMG_GetError();
    return nullptr;
  }

  auto texture = Texture::make(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Rows are copied one at a time because the surface's pitch may exceed the pixel bytes: a width
  // of 3 needs 12, but a row may be padded.
  const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(texture->rgba.data() + y * rowBytes,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                rowBytes);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  // Clears any text the caller's string held before, so success leaves it empty.
  error.clear();
  return texture;
}

}  // namespace gunsim
