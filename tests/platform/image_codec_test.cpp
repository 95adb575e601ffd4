/*
 * Checks the PNG codec in both directions: encoded pixels must decode to the same bytes, and input
 * that is not a whole PNG of acceptable size must give null and a fitting error text. The damaged
 * PNGs are made from a picture the codec encoded itself, so they differ from a good one only in
 * the damage.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlImageCodec.h"
#include "tests/platform/PlatformTestSupport.h"

namespace gunsim {
namespace {

using test::LogCapture;

TEST(PlatformImages, PicturesComeBackFromPngWithEveryPixelAndAlpha) {
  SdlImageCodec codec;
  struct Case {
    int width, height;
  };
  for (Case c : {Case{1, 1}, Case{7, 3}, Case{64, 33}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    auto texture = Texture::make(c.width, c.height);
    for (size_t i = 0; i < texture->rgba.size(); ++i) {
      // The pattern varies alpha as well as colour: the first two alpha bytes, at 3 and 7, become
      // 111 and 3. A codec that dropped or premultiplied alpha would not return them unchanged.
      texture->rgba[i] = static_cast<uint8_t>((i * 37) ^ (i >> 3));
    }
    std::vector<uint8_t> png = codec.encodePng(*texture);
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    // Starts filled to show that a successful decode clears it.
    std::string error = "stale";
    auto back = codec.decodePng(png, error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(back->width, c.width);
    EXPECT_EQ(back->height, c.height);
    EXPECT_EQ(back->rgba, texture->rgba);
  }
}

// Bytes that other decoders would take for pictures, and broken PNGs.
TEST(PlatformImages, OnlyWholePngPicturesAreDecoded) {
  SdlImageCodec codec;
  auto texture = Texture::make(16, 16);
  for (size_t i = 0; i < texture->rgba.size(); ++i) texture->rgba[i] = static_cast<uint8_t>(i);
  const std::vector<uint8_t> png = codec.encodePng(*texture);
  ASSERT_FALSE(png.empty());

  auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  std::vector<uint8_t> hugeHeader = png;
  // The width follows the 8-byte signature and the chunk's length and type, 4 bytes each, with its
  // high byte first: 16 becomes 0x7f000010.
  hugeHeader[16] = 0x7f;  // width of over two billion pixels
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* errorHas;
  };
  const Case cases[] = {
      {"empty", {}, "not a PNG"},
      {"GIF", bytes("GIF89a\x01\x00\x01\x00\x80\x00\x00"), "not a PNG"},
      {"BMP", bytes(std::string("BM") + std::string(60, '\0')), "not a PNG"},
      {"JPEG", {0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F', 'I', 'F', 0}, "not a PNG"},
      {"signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8), "not a PNG"},
      {"cut short", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2), "PNG"},
      {"claims to be huge", hugeHeader, "too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(codec.decodePng(c.bytes, error), nullptr);
    EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
  }
}

TEST(PlatformImages, ATextureWithoutPixelsIsNotEncoded) {
  SdlImageCodec codec;
  Texture empty;
  Texture mismatched = *Texture::make(4, 4);
  // A 4 by 4 picture needs 64 bytes, so an encoder that trusted the width and height would read
  // past these 10.
  mismatched.rgba.resize(10);
  for (const Texture* t : {&empty, &mismatched}) {
    LogCapture log;
    EXPECT_TRUE(codec.encodePng(*t).empty());
    EXPECT_EQ(log.errors().size(), 1u);
  }
}

}  // namespace
}  // namespace gunsim
