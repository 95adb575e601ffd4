// [services] The mirror view on the real renderer: with Matriks −1 the picture is the mirror
// image of the one with 1, and the flip never builds up from frame to frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/components/SpriteRenderer.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "services/mirrorC.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

constexpr int kW = 160, kH = 90;

TEST(MirrorView, MinusOneShowsTheMirrorImage) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Init(0);
  std::string error;
  auto renderer = SdlRenderer::headless(kW, kH, {}, &error);
  ASSERT_TRUE(renderer) << error;
  Sim sim;
  World& world = sim.world();
  world.setScreenSize({kW, kH});
  Camera& camera = addMainCamera(world, "cam");
  camera.background = {0, 0, 0, 1};
  camera.object().add<mirrorC>();
  // Nothing here is symmetric: a red block off to the left and up, a green one low right.
  struct Block {
    Vec3 at;
    std::shared_ptr<Texture> tex;
  } blocks[] = {{{-4, 2, 0}, solid(255, 0, 0, 8)}, {{2.5f, -1.5f, 0}, solid(0, 255, 0, 8)}};
  for (auto& b : blocks) {
    Object& o = world.createObject("block");
    o.transform().setPosition(b.at);
    o.add<SpriteRenderer>().sprite = Sprite::of(b.tex, 4);
  }
  auto picture = [&](int matriks) {
    mirrorC::Matriks = matriks;
    sim.frames(3);  // the flip is applied before each frame's drawing, and never accumulates
    renderer->drawScene(world);
    int w = 0, h = 0;
    return renderer->readPixels(&w, &h);
  };
  std::vector<uint8_t> plain = picture(1), mirrored = picture(-1);
  ASSERT_EQ(plain.size(), static_cast<size_t>(kW) * kH * 4);
  // Pixel by pixel the two agree, but for a block's outermost column, where the rasterizer's
  // fill rule may fall either way.
  auto red = [&](const std::vector<uint8_t>& px, int x, int y) {
    return px[(static_cast<size_t>(y) * kW + x) * 4] +
           px[(static_cast<size_t>(y) * kW + x) * 4 + 1];
  };
  int lit = 0, mismatched = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 1; x + 1 < kW; ++x) {
      int a = red(plain, x, y), b = red(mirrored, kW - 1 - x, y);
      lit += a > 128;
      bool edge = red(plain, x - 1, y) != a || red(plain, x + 1, y) != a;
      mismatched += std::abs(a - b) > 16 && !edge;
    }
  EXPECT_GT(lit, 200) << "the blocks are on the picture";
  EXPECT_EQ(mismatched, 0);
  EXPECT_NE(plain, mirrored);
  EXPECT_TRUE(camera.invertCulling);
}

}  // namespace
}  // namespace gunsim
