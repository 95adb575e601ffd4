// The frame step of the pistol screen during a burst at the fast rate: the panel, a handgun with
// a burst position, and every shot's routines, particles and sounds, with infinite ammunition so
// the burst never runs dry.
#include <benchmark/benchmark.h>

#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/_gameControl.h"
#include "pistol/Control.h"

namespace gunsim {
namespace {

void BM_PistolBurstFrame(benchmark::State& state) {
  Registry::resetStatics();  // every run starts a fresh game
  World w;
  w.setTemplates(loadContent(GUNSIM_CONTENT_DIR));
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
  if (!telo) {
    state.SkipWithError("the pistol was not built");
    return;
  }
  Control::rafalFloat = 0.07f;
  telo->sendMessage("magUp");
  telo->sendMessage("kocnicaMode");
  telo->sendMessage("kocnicaMode");  // burst
  Control::okidacOn = true;
  telo->sendMessage("OkidacGui");          // held from here on
  for (int i = 0; i < 120; ++i) w.step();  // particles and case sounds reach their steady state
  Control* pistol = telo->get<Control>();
  const int before = pistol->bulletfired;
  for (auto _ : state) w.step();
  state.counters["shots"] = pistol->bulletfired - before;
  if (pistol->bulletfired == before) state.SkipWithError("the burst stopped");
}
BENCHMARK(BM_PistolBurstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gunsim

BENCHMARK_MAIN();
