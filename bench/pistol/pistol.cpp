// The pistol screen during a burst at the fast rate, with unlimited ammunition so the burst never
// runs dry: the panel, handgun 4 with its burst position, every shot's routines, sparks, smoke,
// cases and sounds. First the frame step alone, then the busiest gun screen as a player sees it:
// the step and its drawing on the software renderer, at 1280x720 and 1920x1080, into an RGBA
// surface (headless runs) and an XRGB8888 one (a desktop window's format). Drawn frames report
// the median and the 95th percentile of single frames, in milliseconds.
// GUNSIM_BENCH_CONTENT=DIR runs it on another content folder (an older one, to compare).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/DrawnWorld.h"

#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "game/_gameControl.h"
#include "pistol/Control.h"

namespace gunsim {
namespace {

// The game's art at the density a screen of that height shows it at (the program's rule), from a
// warm cache.
std::shared_ptr<Assets> contentFor(float screenHeight) {
  ContentOptions options;
  options.cacheDir =
      (std::filesystem::temp_directory_path() / "gunsim-bench-pistol-cache").string();
  options.pixelDensity = pixelDensityFor(screenHeight, Camera().orthographicSize * 2);
  const char* dir = std::getenv("GUNSIM_BENCH_CONTENT");
  return loadContent(dir ? dir : GUNSIM_CONTENT_DIR, options);
}

// Handgun 4 firing a held burst, in its steady state; null when the pistol was not built.
Control* startBurst(World& w) {
  Registry::resetStatics();  // every run starts a fresh game
  w.loadScene("Start");
  for (int i = 0; i < 60; ++i) w.step();
  _gameControl::revoBool = false;
  _gameControl::menuInt = 1;  // the handgun menu, then handgun 4 from it
  for (int i = 0; i < 60; ++i) w.step();
  _gameControl::gunNum = 4;
  _gameControl::menuInt = 3;
  _gameControl::ammo = true;
  for (int i = 0; i < 120; ++i) w.step();
  Object* telo = w.findObject("Telo");
  if (!telo) return nullptr;
  Control::rafalFloat = 0.07f;
  telo->sendMessage("magUp");
  telo->sendMessage("kocnicaMode");
  telo->sendMessage("kocnicaMode");  // burst
  Control::okidacOn = true;
  telo->sendMessage("OkidacGui");          // held from here on
  for (int i = 0; i < 120; ++i) w.step();  // particles and case sounds reach their steady state
  return telo->get<Control>();
}

void BM_PistolBurstFrame(benchmark::State& state) {
  World w;
  w.setTemplates(contentFor(720));
  Control* pistol = startBurst(w);
  if (!pistol) {
    state.SkipWithError("the pistol was not built");
    return;
  }
  const int before = pistol->bulletfired;
  for (auto _ : state) w.step();
  state.counters["shots"] = pistol->bulletfired - before;
  if (pistol->bulletfired == before) state.SkipWithError("the burst stopped");
}
BENCHMARK(BM_PistolBurstFrame)->Unit(benchmark::kMicrosecond);

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  auto at = v.begin() + static_cast<long>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), at, v.end());
  return *at;
}

// Arguments: width, height, 1 for the window's surface format.
void BM_BusiestGunScreen(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const bool windowFormat = state.range(2) != 0;
  DrawnWorld drawn(width, height, windowFormat);
  World& w = drawn.world;
  w.setTemplates(contentFor(static_cast<float>(height)));
  Control* pistol = startBurst(w);
  if (!pistol) {
    state.SkipWithError("the pistol was not built");
    return;
  }
  const int before = pistol->bulletfired;
  std::vector<double> frames;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    w.step();
    frames.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  if (pistol->bulletfired == before) state.SkipWithError("the burst stopped");
  state.counters["shots"] = pistol->bulletfired - before;
  state.counters["p50_ms"] = percentile(frames, 0.5);
  state.counters["p95_ms"] = percentile(frames, 0.95);
  state.SetLabel(windowFormat ? "XRGB8888" : "RGBA");
}
BENCHMARK(BM_BusiestGunScreen)
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond);

// The same in a real window (needs a display; the software renderer as on a machine without a
// GPU), its present included.
void BM_BusiestGunScreenInWindow(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display");
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, width, height, 0);
  SdlRenderer::Options options;
  options.vsync = false;
  auto renderer = SdlRenderer::forWindow(window, options);
  World w;
  w.setScreenSize(renderer->outputSize());
  w.setTemplates(contentFor(static_cast<float>(height)));
  w.services().renderer = renderer.get();
  Control* pistol = startBurst(w);
  if (!pistol) {
    state.SkipWithError("the pistol was not built");
    return;
  }
  std::vector<double> frames;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    w.step();
    renderer->present();
    frames.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["p50_ms"] = percentile(frames, 0.5);
  state.counters["p95_ms"] = percentile(frames, 0.95);
  renderer.reset();
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_BusiestGunScreenInWindow)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gunsim

BENCHMARK_MAIN();
