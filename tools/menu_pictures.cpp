// menu_pictures: draws each gun template as it stands on its screen, on a transparent
// background cropped to the gun, for the gun menus' pictures.
//
//   menu_pictures CONTENT_DIR OUT_DIR NAME...     (e.g. content content/art/main/menu 1 2 1R)
//
// Re-run it when a gun's look changes. It prints each picture's size and where its top-left
// corner was on the 1600x900 drawing (90 px per world unit, the world's origin in the middle),
// for content that pins a point of the gun on its picture.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlImageCodec.h"
#include "engine/render/sdl/SdlRenderer.h"

using namespace gunsim;

namespace {

constexpr int kW = 1600, kH = 900;

// The gun drawn over one background colour.
std::vector<uint8_t> drawOver(World& world, Camera& camera, SdlRenderer& renderer, float shade) {
  camera.background = {shade, shade, shade, 1};
  renderer.drawScene(world);
  int w = 0, h = 0;
  return renderer.readPixels(&w, &h);
}

// The gun as a player first sees it, with a magazine in if it takes one. Drawn over black and
// over white, the difference gives each pixel's coverage, so edges stay smooth.
std::shared_ptr<Texture> drawGun(std::shared_ptr<Assets> assets, const std::string& name,
                                 SdlRenderer& renderer, int* left, int* top) {
  World world;
  world.setTemplates(assets);
  world.setScreenSize({kW, kH});
  Object& cam = world.createObject("cam");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 0, -10});
  Camera& camera = cam.add<Camera>();
  camera.orthographicSize = 5;
  Object& gun = world.instantiate(name);
  if (Object* telo = gun.findPath("Telo")) telo->sendMessage("magUp");
  // A revolver's screen carries its loading buttons and counter beside the gun: leave them out.
  if (gun.child("Gun"))
    for (size_t i = 0; i < gun.childCount(); ++i)
      if (gun.child(i).name() != "Gun") gun.child(i).setActive(false);
  for (int i = 0; i < 90; ++i) world.step();
  const std::vector<uint8_t> black = drawOver(world, camera, renderer, 0);
  const std::vector<uint8_t> white = drawOver(world, camera, renderer, 1);
  auto full = Texture::make(kW, kH, name);
  int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
      float spread = 0;
      for (int c = 0; c < 3; ++c) spread += static_cast<float>(white[i + c] - black[i + c]);
      const float alpha = std::clamp(1.0f - spread / (3 * 255.0f), 0.0f, 1.0f);
      for (int c = 0; c < 3; ++c)
        full->rgba[i + c] =
            alpha > 0 ? static_cast<uint8_t>(std::min(255.0f, black[i + c] / alpha)) : 0;
      full->rgba[i + 3] = static_cast<uint8_t>(std::lround(alpha * 255));
      if (full->rgba[i + 3] > 4)
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  if (x1 < 0) return nullptr;
  *left = x0;
  *top = y0;
  auto out = Texture::make(x1 - x0 + 1, y1 - y0 + 1, name);
  for (int y = y0; y <= y1; ++y)
    std::copy_n(&full->rgba[(static_cast<size_t>(y) * kW + x0) * 4], out->width * 4,
                &out->rgba[(static_cast<size_t>(y - y0) * out->width) * 4]);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: menu_pictures CONTENT_DIR OUT_DIR NAME...\n");
    return 2;
  }
  Log::addSink([](const LogLine& l) {
    if (l.level == LogLevel::Error) std::fprintf(stderr, "%s\n", l.text.c_str());
  });
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Init(0);
  std::shared_ptr<Assets> assets = loadContent(argv[1]);
  assets->useScene("Start");
  std::string error;
  auto renderer = SdlRenderer::headless(kW, kH, {}, &error);
  if (!renderer) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  SdlImageCodec codec;
  for (int i = 3; i < argc; ++i) {
    int left = 0, top = 0;
    auto picture = drawGun(assets, argv[i], *renderer, &left, &top);
    if (!picture) {
      std::fprintf(stderr, "%s: nothing drawn\n", argv[i]);
      return 1;
    }
    std::vector<uint8_t> png = codec.encodePng(*picture);
    std::string path = std::string(argv[2]) + "/" + argv[i] + ".png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());
    std::printf("%s: %dx%d at %d,%d\n", path.c_str(), picture->width, picture->height, left, top);
  }
  SDL_Quit();
  return 0;
}
