// [render] The SDL renderer on its headless software target: where sprites land, mirrored and
// tilted views, tints, draw order, cameras and their layers, texts kept to their width, image
// fill, and the PNG it saves.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/components/ParticleEffect.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

constexpr int kW = 320, kH = 180;
// An orthographic size of 5 on a 180 px tall picture: 18 px per world unit, origin at the centre.
constexpr float kPx = 18;

struct Rgba {
  int r, g, b, a;
};

class Headless : public ::testing::Test {
 protected:
  Headless() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(0);
    renderer = SdlRenderer::headless(kW, kH, {}, &error);
    world.setScreenSize({kW, kH});
    camera = &addMainCamera(world, "cam");
    camera->background = {0, 0, 0, 1};
  }

  // A sprite one world unit square (20 px at 20 px per unit) at a place.
  SpriteRenderer& sprite(const std::string& name, Vec3 at, std::shared_ptr<Texture> tex) {
    Object& o = world.createObject(name);
    o.transform().setPosition(at);
    auto& s = o.add<SpriteRenderer>();
    s.sprite = Sprite::of(std::move(tex), 20);
    return s;
  }

  void draw() {
    renderer->drawScene(world);
    renderer->drawOverlay(world, world.overlay());
    pixels = renderer->readPixels(&w, &h);
  }

  // Pixel at world point (x, y) of the z = 0 plane, unmirrored.
  Rgba at(float x, float y) const { return atPixel(kW / 2 + x * kPx, kH / 2 - y * kPx); }
  Rgba atPixel(float px, float py) const {
    const size_t i = (static_cast<size_t>(py) * w + static_cast<size_t>(px)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }

  std::string error;
  std::unique_ptr<SdlRenderer> renderer;
  World world;
  Camera* camera = nullptr;
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
};

TEST_F(Headless, SpriteLandsWhereItStandsAndMirrorsWithTheProjection) {
  ASSERT_TRUE(renderer) << error;
  sprite("red", {3, 1, 0}, solid(255, 0, 0));
  struct Case {
    const char* name;
    bool mirrored;
    float redX, emptyX;  // world x where red is seen and where only background is
  } cases[] = {{"plain", false, 3, -3}, {"mirrored", true, -3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.mirrored)
      camera->setProjectionMatrix(camera->computedProjection() * Mat4::scale({-1, 1, 1}));
    else
      camera->resetProjectionMatrix();
    draw();
    ASSERT_EQ(w, kW);
    EXPECT_EQ(at(c.redX, 1).r, 255);
    EXPECT_EQ(at(c.redX, 1).g, 0);
    EXPECT_EQ(at(c.redX + 0.4f, 1.4f).r, 255);  // still inside the unit square
    EXPECT_EQ(at(c.redX + 0.7f, 1).r, 0);       // just outside it
    EXPECT_EQ(at(c.emptyX, 1).r, 0);
  }
}

TEST_F(Headless, MirroringFlipsThePictureItself) {
  // Left half red, right half blue: mirrored, blue comes first on the screen.
  auto tex = solid(255, 0, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 10; x < 20; ++x) {
      uint8_t* p = &tex->rgba[(y * 20 + x) * 4];
      p[0] = 0, p[2] = 255;
    }
  sprite("halves", {0, 0, 0}, tex);
  draw();
  EXPECT_EQ(at(-0.25f, 0).r, 255);
  EXPECT_EQ(at(0.25f, 0).b, 255);
  camera->setProjectionMatrix(camera->computedProjection() * Mat4::scale({-1, 1, 1}));
  draw();
  EXPECT_EQ(at(-0.25f, 0).b, 255);
  EXPECT_EQ(at(0.25f, 0).r, 255);
}

// The width in pixels of the red run on one picture row.
int redRun(const std::vector<uint8_t>& px, int w, int row) {
  int n = 0;
  for (int x = 0; x < w; ++x) n += px[(static_cast<size_t>(row) * w + x) * 4] > 128;
  return n;
}

TEST_F(Headless, TurningAboutXOrYForeshortens) {
  auto& s = sprite("card", {0, 0, 0}, solid(255, 0, 0, 100));  // 5 × 5 world units
  draw();
  const int flat = redRun(pixels, w, kH / 2);
  EXPECT_NEAR(flat, 5 * kPx, 2);

  s.object().transform().setLocalEulerAngles({0, 60, 0});
  draw();
  EXPECT_NEAR(redRun(pixels, w, kH / 2), 5 * kPx * 0.5f, 2);

  // Seen in perspective, a card tipped about x is wider at its near edge than at its far one.
  camera->orthographic = false;
  s.object().transform().setLocalEulerAngles({50, 0, 0});
  draw();
  int rowsWithRed = 0, top = -1, bottom = -1;
  for (int y = 0; y < kH; ++y)
    if (redRun(pixels, w, y) > 0) {
      if (top < 0) top = y;
      bottom = y;
      ++rowsWithRed;
    }
  ASSERT_GT(rowsWithRed, 4);
  EXPECT_NE(redRun(pixels, w, top + 1), redRun(pixels, w, bottom - 1));
  EXPECT_GT(std::abs(redRun(pixels, w, top + 1) - redRun(pixels, w, bottom - 1)), 4);
}

TEST_F(Headless, TintsBlendAndClampAtTheVertexColour) {
  struct Case {
    Color tint;
    Rgba want;
  } cases[] = {
      {{1, 1, 1, 1}, {255, 255, 255, 255}},
      {{0, 2, 0, 1}, {0, 255, 0, 255}},     // overbright clamps
      {{1, 0, 0, 0.5f}, {128, 0, 0, 255}},  // half over black
      {{0.5f, 0.5f, 1, 1}, {128, 128, 255, 255}},
  };
  auto& s = sprite("white", {0, 0, 0}, solid(255, 255, 255));
  for (const Case& c : cases) {
    s.color = c.tint;
    draw();
    Rgba got = at(0, 0);
    EXPECT_NEAR(got.r, c.want.r, 2);
    EXPECT_NEAR(got.g, c.want.g, 2);
    EXPECT_NEAR(got.b, c.want.b, 2);
  }
}

// A picture within half a percent of its size on screen is copied pixel for pixel: columns of
// one pixel each stay whole, where a scale of 0.997 would drop one of them.
TEST_F(Headless, APictureNearlyItsOwnSizeIsCopiedPixelForPixel) {
  constexpr int kSide = 64;
  auto stripes = Texture::make(kSide, kSide, "stripes");
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      uint8_t* p = &stripes->rgba[(static_cast<size_t>(y) * kSide + x) * 4];
      p[0] = p[1] = p[2] = x % 2 ? 255 : 0;
      p[3] = 255;
    }
  auto& s = sprite("stripes", {0, 0, 0}, stripes);
  for (float pixelsPerUnit : {kPx, kPx * 1.003f, kPx / 1.003f}) {
    SCOPED_TRACE(pixelsPerUnit);
    s.sprite = Sprite::of(stripes, pixelsPerUnit);
    draw();
    int changes = 0;
    for (int x = kW / 2 - kSide / 2; x < kW / 2 + kSide / 2 - 1; ++x)
      changes += atPixel(static_cast<float>(x), kH / 2).r != atPixel(x + 1.0f, kH / 2).r;
    EXPECT_EQ(changes, kSide - 1);
  }
}

// An opaque picture over the whole screen hides what lies under it; one that leaves a strip
// uncovered does not.
TEST_F(Headless, WhatLiesUnderAnOpaqueFullScreenPictureIsHidden) {
  auto& under = sprite("red", {0, 0, 0}, solid(255, 0, 0));
  under.object().transform().setLocalScale({20, 12, 1});  // past every edge
  auto& backdrop = sprite("blue", {0, 0, 0}, solid(0, 0, 255));
  backdrop.sortingOrder = 1;
  struct Case {
    Vec3 scale;
    int redAtLeftEdge;
  } cases[] = {{{19, 11, 1}, 0}, {{17, 11, 1}, 255}};  // the screen is 17.8 x 10 units
  for (const Case& c : cases) {
    backdrop.object().transform().setLocalScale(c.scale);
    draw();
    EXPECT_EQ(atPixel(1, kH / 2).r, c.redAtLeftEdge);
    EXPECT_EQ(at(0, 0).b, 255);
  }
}

TEST_F(Headless, DrawOrderIsLayerThenOrderThenDepth) {
  SortingLayers::define("Front", 5);
  struct Case {
    const char* redLayer;
    int redOrder;
    float redZ;
    bool redOnTop;
  } cases[] = {
      {"Default", 1, 0, true},                              // higher order
      {"Default", -1, 0, false}, {"Default", 0, -1, true},  // nearer the camera
      {"Default", 0, 1, false},  {"Front", -9, 5, true},    // the layer outranks order and depth
  };
  auto& red = sprite("red", {0, 0, 0}, solid(255, 0, 0));
  auto& blue = sprite("blue", {0, 0, 0}, solid(0, 0, 255));
  (void)blue;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.redLayer << " " << c.redOrder << " " << c.redZ);
    red.sortingLayer = c.redLayer;
    red.sortingOrder = c.redOrder;
    red.object().transform().setPosition({0, 0, c.redZ});
    draw();
    EXPECT_EQ(at(0, 0).r == 255, c.redOnTop);
  }
}

// A mirrored camera for the gun and a plain one above it for the panel: each draws only the
// objects of its layers, so the panel reads the right way round.
TEST_F(Headless, EachCameraDrawsOnlyItsLayers) {
  camera->layers = {"Default"};
  camera->setProjectionMatrix(camera->computedProjection() * Mat4::scale({-1, 1, 1}));
  Object& uiCam = world.createObject("ui");
  uiCam.transform().setPosition({0, 0, -10});
  auto& ui = uiCam.add<Camera>();
  ui.depth = 1;
  ui.clearBackground = false;
  ui.layers = {"UI"};
  sprite("gun", {3, 1, 0}, solid(255, 0, 0));
  sprite("label", {3, -1, 0}, solid(0, 0, 255)).object().setLayer("UI");
  draw();
  EXPECT_EQ(at(-3, 1).r, 255) << "the gun, mirrored";
  EXPECT_EQ(at(3, 1).r, 0);
  EXPECT_EQ(at(3, -1).b, 255) << "the panel, not";
  EXPECT_EQ(at(-3, -1).b, 0);
  ui.layers = {"Nothing"};
  draw();
  EXPECT_EQ(at(3, -1).b, 0) << "a layer no camera draws is not drawn";
}

// Columns that hold something brighter than the background on one picture row.
int litColumns(const std::vector<uint8_t>& px, int w, int row) {
  int n = 0;
  for (int x = 0; x < w; ++x) n += px[(static_cast<size_t>(row) * w + x) * 4 + 1] > 96;
  return n;
}

TEST_F(Headless, TextsKeepToTheirWidth) {
  const std::string line = "A LINE FAR TOO LONG FOR ITS BOX";
  Object& o = world.createObject("caption");
  auto& label = o.add<TextLabel>();
  label.setText(line);
  label.size = 1;
  label.color = {0, 1, 0, 1};
  draw();
  int free = 0;
  for (int y = 0; y < kH; ++y) free = std::max(free, litColumns(pixels, w, y));
  ASSERT_GT(free, 4 * kPx) << "unbounded, the line is wider than 4 units";
  label.maxWidth = 4;
  draw();
  int lit = 0;
  for (int y = 0; y < kH; ++y) {
    lit += litColumns(pixels, w, y);
    for (int x = 0; x < kW; ++x) {
      if (std::abs(x - kW / 2) > 2 * kPx + 1) {
        ASSERT_LE(atPixel(x, y).g, 96) << x << "," << y;
      }
    }
  }
  EXPECT_GT(lit, 20) << "the line is still drawn, smaller";

  // The overlay: a text wider than its rectangle is drawn inside it.
  label.setText("");
  renderer->setExtraOverlay({OverlayCommand{
      {100, 50, 60, 30}, nullptr, {0, 1, 0, 1}, ScaleMode::StretchToFill, line, 24}});
  draw();
  lit = 0;
  for (int y = 0; y < kH; ++y) {
    lit += litColumns(pixels, w, y);
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= 100 && x <= 160 && y >= 50 && y <= 80;
      if (!inside) {
        ASSERT_LE(atPixel(x, y).g, 96) << x << "," << y;
      }
    }
  }
  EXPECT_GT(lit, 10) << "and it is drawn";
  renderer->setExtraOverlay({});
}

TEST_F(Headless, ImageFillCropsFromTheLeft) {
  Object& o = world.createObject("bar");
  auto& img = o.add<Image>();
  img.sprite = Sprite::of(solid(0, 255, 0), 20);
  img.size = {4, 1};
  img.fillAmount = 0.25f;
  draw();
  EXPECT_EQ(at(-1.5f, 0).g, 255);  // first quarter
  EXPECT_EQ(at(-0.5f, 0).g, 0);
  EXPECT_EQ(at(1.5f, 0).g, 0);
}

TEST_F(Headless, AdditiveDrawingBrightensWhatIsBelowWhereAlphaDrawingCoversIt) {
  ASSERT_TRUE(renderer) << error;
  sprite("grey", {0, 0, 0}, solid(100, 100, 100));
  SpriteRenderer& top = sprite("top", {0, 0, 0}, solid(120, 0, 0, 16));  // 0.8 units square
  top.sortingOrder = 1;
  auto& glow = world.createObject("glow").add<ParticleEffect>();
  glow.speed = 0;
  glow.lifetime = 100;
  glow.startSize = glow.endSize = 0.8f;  // square to the view, like the sprite
  glow.rotationSpread = 0;
  glow.startColor = glow.endColor = {120 / 255.0f, 0, 0, 1};
  glow.sortingOrder = 1;
  glow.emit(1);
  struct Case {
    const char* name;
    bool particle;
    BlendMode blend;
    int r, g;
  } cases[] = {{"sprite, alpha", false, BlendMode::Alpha, 120, 0},
               {"sprite, additive", false, BlendMode::Additive, 220, 100},
               {"particle, alpha", true, BlendMode::Alpha, 120, 0},
               {"particle, additive", true, BlendMode::Additive, 220, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    top.setShown(!c.particle);
    glow.setEnabled(c.particle);
    top.blend = glow.blend = c.blend;
    draw();
    const Rgba px = at(0, 0);
    EXPECT_NEAR(px.r, c.r, 1);
    EXPECT_NEAR(px.g, c.g, 1);
    EXPECT_EQ(px.b, px.g);
    EXPECT_EQ(at(0, 0.45f).r, 100) << "the grey square's edge is left as it was";
  }
}

TEST_F(Headless, ScreenshotSavesWhatIsDrawn) {
  sprite("red", {3, 1, 0}, solid(255, 0, 0));
  const auto file = std::filesystem::temp_directory_path() / "gunsim-render-test-shot.png";
  std::filesystem::remove(file);
  ASSERT_TRUE(renderer->capture(world, file.string()));
  pixels = renderer->readPixels(&w, &h);
  SDL_Surface* png = IMG_Load(file.string().c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_EQ(rgba->w, kW);
  ASSERT_EQ(rgba->h, kH);
  const int x = static_cast<int>(kW / 2 + 3 * kPx), y = static_cast<int>(kH / 2 - kPx);
  const uint8_t* p = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[1], 0);
  // Every row, the first (stored as is) and the others (as differences), reads back exactly.
  int rowsDiffering = 0;
  for (int row = 0; row < kH; ++row)
    rowsDiffering += std::memcmp(static_cast<uint8_t*>(rgba->pixels) + row * rgba->pitch,
                                 pixels.data() + static_cast<size_t>(row) * kW * 4, kW * 4) != 0;
  EXPECT_EQ(rowsDiffering, 0);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
  std::filesystem::remove(file);
}

// Art gives up its pixels once uploaded and is still drawn, frame after frame.
TEST_F(Headless, ArtFreedAfterUploadKeepsBeingDrawn) {
  ASSERT_TRUE(renderer) << error;
  auto tex = solid(255, 0, 0);
  tex->pixelsOnlyForUpload = true;
  sprite("art", {0, 0, 0}, tex);
  draw();
  EXPECT_TRUE(tex->rgba.empty()) << "the renderer holds the only copy";
  draw();
  EXPECT_EQ(at(0, 0).r, 255);
}

TEST_F(Headless, DrawsOnlyTheFramesThatAreAsked) {
  EXPECT_FALSE(renderer->wantsFrame());
  renderer->requestScreenshot((std::filesystem::temp_directory_path() / "gunsim-ask.png").string());
  EXPECT_TRUE(renderer->wantsFrame());
  world.services().renderer = renderer.get();
  world.step();
  EXPECT_FALSE(renderer->wantsFrame());
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::temp_directory_path() / "gunsim-ask.png"));
  std::filesystem::remove(std::filesystem::temp_directory_path() / "gunsim-ask.png");
}

}  // namespace
}  // namespace gunsim
