// Drawing cost: a headless frame of 200 sprites at 1280x720 on the software renderer, against a
// bare SDL program drawing the same pixels by the same calls in the same run (a level-turned
// sprite is one SDL_RenderCopyExF, a tilted one SDL_RenderGeometry), into an RGBA surface (as a
// headless run draws) and an XRGB8888 one (a desktop window's format). Each baseline checks that
// its frame equals the renderer's pixel for pixel. The ratio of the two is the renderer's
// overhead (aim: at most 1.3). Also the program's start-up to its first drawn frame, headless,
// with a warm art cache (aim: 100 ms).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/components/SpriteRenderer.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace gunsim {
namespace {

constexpr int kW = 1280, kH = 720, kSprites = 200, kTex = 64;
// An orthographic size of 5 on 720 px: 72 px per world unit.
constexpr float kPxPerUnit = kH / 10.0f;

std::shared_ptr<Texture> picture() {
  auto t = Texture::make(kTex, kTex, "bench");
  for (int y = 0; y < kTex; ++y)
    for (int x = 0; x < kTex; ++x) {
      uint8_t* p = &t->rgba[(y * kTex + x) * 4];
      p[0] = static_cast<uint8_t>(x * 4), p[1] = static_cast<uint8_t>(y * 4), p[2] = 128;
      p[3] = static_cast<uint8_t>((x + y) % 2 ? 255 : 160);  // some blending
    }
  return t;
}

struct Placement {
  float x, y, turn;
};

// The same spread of sprites for both sides: 1.2 units (86 px) square, turned about the view axis.
std::vector<Placement> placements() {
  std::vector<Placement> out;
  for (int i = 0; i < kSprites; ++i)
    out.push_back({-8.0f + (i % 20) * 0.8f, -4.0f + (i / 20) * 0.8f, i * 7.0f});
  return out;
}

// The benchmark scene: a camera and the sprites, optionally tilted out of the view plane.
struct Scene {
  World world;
  std::shared_ptr<Sprite> sprite = Sprite::of(picture(), kTex / 1.2f);
  Camera* camera = nullptr;
  std::vector<Object*> sprites;

  explicit Scene(bool tilted) {
    world.setScreenSize({kW, kH});
    Object& cam = world.createObject("cam");
    cam.transform().setPosition({0, 0, -10});
    camera = &cam.add<Camera>();
    for (const Placement& p : placements()) {
      Object& o = world.createObject("s");
      o.transform().setPosition({p.x, p.y, 0});
      o.transform().setLocalEulerAngles({tilted ? 25.0f : 0, tilted ? 35.0f : 0, p.turn});
      o.add<SpriteRenderer>().sprite = sprite;
      sprites.push_back(&o);
    }
  }
};

std::string label(bool tilted, bool windowFormat) {
  return std::string(tilted ? "tilted about x and y" : "turned about the view axis only") +
         (windowFormat ? ", XRGB8888" : ", RGBA");
}

Uint8 byteOf(float v) {
  return static_cast<Uint8>(v * 255.0f + 0.5f);
}

SdlRenderer::Options optionsFor(bool windowFormat) {
  SdlRenderer::Options options;
  options.windowFormat = windowFormat;
  return options;
}

// The scene drawn by the renderer every frame, into an RGBA or an XRGB8888 surface.
struct DrawnScene {
  std::unique_ptr<SdlRenderer> renderer;
  Scene scene;

  DrawnScene(bool tilted, bool windowFormat)
      : renderer(SdlRenderer::headless(kW, kH, optionsFor(windowFormat))), scene(tilted) {
    scene.world.services().renderer = renderer.get();
    renderer->setDrawEveryFrame(true);
  }
};

// Arguments: 1 for tilted sprites, 1 for the window's surface format.
void SceneFrame(benchmark::State& state) {
  const bool tilted = state.range(0) != 0, windowFormat = state.range(1) != 0;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Init(0);
  DrawnScene drawn(tilted, windowFormat);
  for (auto _ : state) drawn.scene.world.step();
  state.SetLabel(label(tilted, windowFormat));
}

// The renderer's frame of the scene, RGBA rows.
std::vector<uint8_t> rendererFrame(bool tilted, bool windowFormat) {
  DrawnScene drawn(tilted, windowFormat);
  drawn.scene.world.step();
  return drawn.renderer->readPixels(nullptr, nullptr);
}

// Bare SDL: the corners worked out once before timing; each frame a clear in the camera's
// background and one call per sprite: a level rectangle turned by its angle, or its geometry.
void BareSdl(benchmark::State& state) {
  const bool tilted = state.range(0) != 0, windowFormat = state.range(1) != 0;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Init(0);
  Scene scene(tilted);
  const Mat4 viewProj = scene.camera->projectionMatrix() * scene.camera->worldToCameraMatrix();
  std::vector<SDL_Vertex> verts;
  const float half = 0.6f;
  for (Object* o : scene.sprites) {
    const Mat4 mvp = viewProj * o->transform().localToWorld();
    const float lx[4] = {-half, half, half, -half}, ly[4] = {-half, -half, half, half};
    const float u[4] = {0, 1, 1, 0}, v[4] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
      Vec4 c = mvp.transform({lx[i], ly[i], 0, 1});
      verts.push_back({{(c.x / c.w * 0.5f + 0.5f) * kW, (0.5f - c.y / c.w * 0.5f) * kH},
                       {255, 255, 255, 255},
                       {u[i], v[i]}});
    }
  }
  // A level rectangle's centre, size and turn, from its corners.
  struct Turned {
    SDL_FRect dst;
    double degrees;
  };
  std::vector<Turned> turned;
  for (int q = 0; q < kSprites; ++q) {
    const SDL_FPoint p0 = verts[q * 4].position, p1 = verts[q * 4 + 1].position,
                     p3 = verts[q * 4 + 3].position;
    const float ex = p1.x - p0.x, ey = p1.y - p0.y, fx = p3.x - p0.x, fy = p3.y - p0.y;
    const float w = std::hypot(ex, ey), h = std::hypot(fx, fy);
    const float cx = p0.x + (ex + fx) / 2, cy = p0.y + (ey + fy) / 2;
    turned.push_back({{cx - w / 2, cy - h / 2, w, h}, std::atan2(ey, ex) * kRadToDeg});
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
      0, kW, kH, 32, windowFormat ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  auto pic = picture();
  SDL_Texture* tex =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kTex, kTex);
  SDL_UpdateTexture(tex, nullptr, pic->rgba.data(), kTex * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  const Color bg = scene.camera->background;
  const SDL_Rect src{0, 0, kTex, kTex};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  auto frame = [&] {
    SDL_SetRenderDrawColor(r, byteOf(bg.r), byteOf(bg.g), byteOf(bg.b), 255);
    SDL_RenderClear(r);
    for (int q = 0; q < kSprites; ++q) {
      if (tilted)
        SDL_RenderGeometry(r, tex, &verts[q * 4], 4, idx, 6);
      else
        SDL_RenderCopyExF(r, tex, &src, &turned[q].dst, turned[q].degrees, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(r);
  };
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(surface->pixels);
  }
  // The same pixels as the renderer's, or the comparison means nothing.
  std::vector<uint8_t> bare(static_cast<size_t>(kW) * kH * 4);
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, bare.data(), kW * 4);
  const std::vector<uint8_t> game = rendererFrame(tilted, windowFormat);
  long differing = 0;
  for (size_t i = 0; i < bare.size(); i += 4) differing += std::memcmp(&bare[i], &game[i], 4) != 0;
  state.counters["differing_pixels"] = static_cast<double>(differing);
  if (differing) state.SkipWithError("the bare frame differs from the renderer's");
  state.SetLabel(label(tilted, windowFormat));
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
}

BENCHMARK(SceneFrame)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BareSdl)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

#ifdef GUNSIM_PROGRAM
// Process start to the end of the first drawn frame and exit, headless, with the art cache
// warm from a run before timing (an upper bound of the time to the first frame: the picture's
// PNG is written too). The content folder is the program's default one, or
// $GUNSIM_BENCH_CONTENT.
void StartUpToFirstFrame(benchmark::State& state) {
  const auto tmp = std::filesystem::temp_directory_path();
  const auto shot = tmp / "gunsim-bench-start.png", data = tmp / "gunsim-bench-start-data";
  const char* content = std::getenv("GUNSIM_BENCH_CONTENT");
  const std::string cmd = std::string(GUNSIM_PROGRAM) + " --headless --frames 1 --screenshot " +
                          shot.string() + " --data-dir " + data.string() +
                          (content ? std::string(" --content ") + content : "") +
                          " >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());  // fills the cache
  std::vector<double> runs;
  for (auto _ : state) {
    if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) {
      state.SkipWithError("the program did not run; is the content loadable?");
      break;
    }
    const auto t0 = std::chrono::steady_clock::now();
    rc = std::system(cmd.c_str());
    runs.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(runs.begin(), runs.end());
  if (!runs.empty()) {
    state.counters["p50_ms"] = runs[runs.size() / 2];
    state.counters["p95_ms"] = runs[(runs.size() - 1) * 95 / 100];
  }
  std::filesystem::remove(shot);
  std::filesystem::remove_all(data);
}
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
#endif

}  // namespace
}  // namespace gunsim

BENCHMARK_MAIN();
