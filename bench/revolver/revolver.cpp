// The revolver screen's frame while its cylinder spins: every per-frame step of the revolver's
// behaviours, the spin's routine, the drawn cylinder and the flat view turning, the counter.
// And its busiest drawn frame: the real gun screen at 1280×720 on the software renderer, shot
// after shot with smoke, ejection after ejection with cases in the air, each frame timed, with
// its median and 95th percentile.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/base/Log.h"
#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "game/_gameControl.h"
#include "revolver/chamber3d.h"
#include "revolver/guncontrol.h"
#include "revolver/lockSC.h"

namespace gunsim {
namespace {

void BM_RevolverFrameDuringSpin(benchmark::State& state) {
  static const auto assets = loadContent(GUNSIM_CONTENT_DIR);
  World w;
  w.setTemplates(assets);
  Object& cam = w.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setLocalPosition({0, 0, -10});
  cam.add<Camera>();
  _gameControl::revoBool = true;
  Object& gun = w.instantiate("1R", &w.createObject("GameControl"));
  Object* cylinder = gun.findPath("Gun/Tip/Body/Swing/Cylinder");
  w.step();
  for (auto _ : state) {
    // A spin lasts about a second; start the next one as soon as it ends.
    if (!chamber3d::spinTap) cylinder->sendMessage("onPointerDown");
    w.step();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RevolverFrameDuringSpin)->Unit(benchmark::kMicrosecond);

void BM_RevolverScreenDrawnMidEjection(benchmark::State& state) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Init(0);
  auto renderer = SdlRenderer::headless(1280, 720, {});
  if (!renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  static const auto assets = loadContent(GUNSIM_CONTENT_DIR);
  World w;
  w.setTemplates(assets);
  w.setScreenSize({1280, 720});
  w.loadScene("Start");
  _gameControl::revoBool = true;
  _gameControl::gunNum = 2;
  _gameControl::menuInt = 3;
  for (int i = 0; i < 90; ++i) w.step();
  Object* muzzle = w.findObject("Muzzle");
  Object* ejector = w.findObject("Ejector");
  std::vector<double> ms;
  long frame = 0;
  for (auto _ : state) {
    // Every second a shot's flash and smoke; every other second six fired cases pushed out.
    if (frame % 60 == 0) muzzle->sendMessage("firesprite");
    if (frame % 120 == 30) {
      for (int k = 1; k <= 6; ++k) guncontrol::bulletState(k) = 2;
      lockSC::locktrig = true;
      ejector->sendMessage("onPointerDown");
    }
    ++frame;
    const auto t0 = std::chrono::steady_clock::now();
    w.step();
    renderer->drawScene(w);
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
}
BENCHMARK(BM_RevolverScreenDrawnMidEjection)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace gunsim

BENCHMARK_MAIN();
