// The frame step of the gun menu screen: the panel, the browser and six items with their
// captions, stepping through the guns now and then as a player would. And the first main-menu
// frame in a real window after the splash hands over, with the art cache warm.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "game/_gameControl.h"

namespace gunsim {
namespace {

void BM_GunMenuFrame(benchmark::State& state) {
  World w;
  w.setTemplates(loadContent(GUNSIM_CONTENT_DIR));
  w.loadScene("Start");
  for (int i = 0; i < 60; ++i) w.step();
  _gameControl::revoBool = false;
  _gameControl::menuInt = 1;
  for (int i = 0; i < 120; ++i) w.step();
  Object* menu = w.findObject("HandgunMenu(Clone)");
  if (!menu) {
    state.SkipWithError("the handgun menu was not built");
    return;
  }
  long frame = 0;
  for (auto _ : state) {
    if (++frame % 90 == 0) menu->sendMessage("gunPlus");
    w.step();
  }
}
BENCHMARK(BM_GunMenuFrame)->Unit(benchmark::kMicrosecond);

// From the frame the splash's scene change is made in to the end of the main menu's first frame
// on screen: the scene built, its art read from the disk cache and uploaded, drawn and
// presented, as a 1280x720 window on the software renderer shows it (needs a display). Each
// run loads the content anew, as a start of the program does.
void BM_FirstMenuFrameInWindow(benchmark::State& state) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display");
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1280, 720, 0);
  SdlRenderer::Options options;
  options.vsync = false;
  auto renderer = SdlRenderer::forWindow(window, options);
  ContentOptions content;
  content.cacheDir = (std::filesystem::temp_directory_path() / "gunsim-bench-menu-cache").string();
  content.pixelDensity = pixelDensityFor(renderer->outputSize().y, Camera().orthographicSize * 2);
  loadContent(GUNSIM_CONTENT_DIR, content);  // fills the cache
  auto frame = [&](World& w) {
    w.step();
    renderer->present();
  };
  std::vector<double> runs;
  for (auto _ : state) {
    World w;
    w.setScreenSize(renderer->outputSize());
    w.services().renderer = renderer.get();
    w.setTemplates(loadContent(GUNSIM_CONTENT_DIR, content));
    w.loadScene("Splash");
    for (int i = 0; i < 110; ++i) frame(w);
    Object* splash = w.findObject("Splash");
    if (!splash) {
      state.SkipWithError("no splash");
      break;
    }
    splash->sendMessage("OpenScene");
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 30 && w.sceneName() != "Start"; ++i) frame(w);
    frame(w);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(seconds);
    runs.push_back(seconds * 1000);
    if (w.sceneName() != "Start") {
      state.SkipWithError("the main menu did not open");
      break;
    }
  }
  std::sort(runs.begin(), runs.end());
  if (!runs.empty()) {
    state.counters["p50_ms"] = runs[runs.size() / 2];
    state.counters["p95_ms"] = runs[(runs.size() - 1) * 95 / 100];
  }
  renderer.reset();
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_FirstMenuFrameInWindow)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gunsim

BENCHMARK_MAIN();
