// The pistol screen during a burst at the fast rate: the panel, a handgun with a burst position,
// and every shot's routines, particles and sounds, with infinite ammunition so the burst never
// runs dry. Drawn: the same, each frame drawn by the software renderer at 1280x720 as a headless
// run draws it, with the median and 95th percentile of the frame times as counters.
// GUNSIM_BENCH_CONTENT=DIR runs it on another content folder (an older one, to compare).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/DrawnWorld.h"
#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/_gameControl.h"
#include "pistol/Control.h"

namespace gunsim {
namespace {

// Handgun 4 from the handgun menu, magazine in, lever at burst, the trigger held for two seconds
// so that cases and smoke are in the air. Null when the pistol was not built.
Control* holdBurst(World& w) {
  Registry::resetStatics();  // every run starts a fresh game
  w.setScreenSize({1280, 720});
  const char* dir = std::getenv("GUNSIM_BENCH_CONTENT");
  w.setTemplates(loadContent(dir ? dir : GUNSIM_CONTENT_DIR));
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
  Control* pistol = holdBurst(w);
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

void BM_PistolBurstFrameDrawn(benchmark::State& state) {
  DrawnWorld drawn;
  World& w = drawn.world;
  Control* pistol = holdBurst(w);
  if (!pistol) {
    state.SkipWithError("the pistol was not built");
    return;
  }
  const int before = pistol->bulletfired;
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    w.step();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
  state.counters["shots"] = pistol->bulletfired - before;
  if (pistol->bulletfired == before) state.SkipWithError("the burst stopped");
}
BENCHMARK(BM_PistolBurstFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace gunsim

BENCHMARK_MAIN();
