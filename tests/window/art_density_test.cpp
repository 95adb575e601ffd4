#include <gtest/gtest.h>

#include "app/ArtDensity.h"
#include "engine/content/yaml/ArtSource.h"
#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "tests/content/ContentTestSupport.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

// A window resized from 720 to 1080 pixels of height under a camera showing 10 units: the art
// follows once the new size has held, its sprites keep their size in the world, and going back
// reads the first pixels from the cache.
TEST(WindowArt, ArtFollowsTheWindowsHeightOnceItHasHeld) {
  test::ContentDir dir;
  dir.write("art/half.svg", test::kHalfRedSvg);  // 100x50
  ContentOptions options;
  options.pixelDensity = 0.72f;
  options.cacheDir = dir.cache();
  auto assets = loadContent(dir.path(), options);
  auto& source = dynamic_cast<ContentSource&>(*assets->source());
  auto sprite = source.sprite(Value::string("art/half.svg"));
  ASSERT_EQ(sprite->texture->width, 72);

  Sim sim;
  sim.world().createObject("cam").add<Camera>().orthographicSize = 5;
  ArtDensity density(options.pixelDensity);
  auto frameAt = [&](float height) {
    sim.world().setScreenSize({height * 16 / 9, height});
    density.watch(sim.world(), source);
    sim.frame();
  };
  frameAt(720);
  EXPECT_EQ(sprite->texture->width, 72);
  const int framesToHold = static_cast<int>(ArtDensity::kHold * 60);
  for (int i = 0; i < framesToHold; ++i) frameAt(1080);
  EXPECT_EQ(sprite->texture->width, 72) << "made again before the size held";
  frameAt(1080);
  frameAt(1080);
  EXPECT_EQ(sprite->texture->width, 108);
  EXPECT_EQ(sprite->rect.width, 108);
  EXPECT_NEAR(sprite->worldSize().x, 1.0f, 1e-5f);

  const int made = source.rasterized();
  for (int i = 0; i < framesToHold + 2; ++i) frameAt(720);
  EXPECT_EQ(sprite->texture->width, 72);
  EXPECT_EQ(source.rasterized(), made) << "the 720 pixels were in the cache";
}

}  // namespace
}  // namespace gunsim
