// Drawing cost: a headless frame of 200 sprites at 1280×720 on the software renderer, against a
// bare SDL program drawing the same quads with SDL_RenderGeometry in the same run. The ratio of
// the two is the renderer's overhead (aim: at most 1.3). Also the program's start-up to its first
// drawn frame (aim: 300 ms).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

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

const char* label(bool tilted) {
  return tilted ? "tilted about x and y" : "turned about the view axis only";
}

void SceneFrame(benchmark::State& state, bool tilted) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Init(0);
  auto renderer = SdlRenderer::headless(kW, kH, {});
  Scene scene(tilted);
  scene.world.services().renderer = renderer.get();
  renderer->setDrawEveryFrame(true);
  for (auto _ : state) scene.world.step();
  state.SetLabel(label(tilted));
}

// Bare SDL: the same quads, their corners worked out once before timing, each frame a clear and
// one SDL_RenderGeometry call per quad.
void BareSdl(benchmark::State& state, bool tilted) {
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
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  auto pic = picture();
  SDL_Texture* tex =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kTex, kTex);
  SDL_UpdateTexture(tex, nullptr, pic->rgba.data(), kTex * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 25, 25, 30, 255);
    SDL_RenderClear(r);
    for (int q = 0; q < kSprites; ++q) SDL_RenderGeometry(r, tex, &verts[q * 4], 4, idx, 6);
    SDL_RenderPresent(r);
    benchmark::DoNotOptimize(surface->pixels);
  }
  state.SetLabel(label(tilted));
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
}

BENCHMARK_CAPTURE(SceneFrame, flat, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneFrame, tilted, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareSdl, flat, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareSdl, tilted, true)->Unit(benchmark::kMillisecond);

#ifdef GUNSIM_PROGRAM
// Process start to the end of the first drawn frame and exit, headless (an upper bound of the
// time to the first frame). The content folder is the program's default one, or
// $GUNSIM_BENCH_CONTENT.
void StartUpToFirstFrame(benchmark::State& state) {
  const auto shot = std::filesystem::temp_directory_path() / "gunsim-bench-start.png";
  const char* content = std::getenv("GUNSIM_BENCH_CONTENT");
  const std::string cmd = std::string(GUNSIM_PROGRAM) + " --headless --frames 1 --screenshot " +
                          shot.string() + (content ? std::string(" --content ") + content : "") +
                          " >/dev/null 2>&1";
  for (auto _ : state) {
    int rc = std::system(cmd.c_str());
    if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) {
      state.SkipWithError("the program did not run; is the content loadable?");
      break;
    }
  }
  std::filesystem::remove(shot);
}
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
#endif

}  // namespace
}  // namespace gunsim

BENCHMARK_MAIN();
