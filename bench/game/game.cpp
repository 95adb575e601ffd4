// The frame step of the gun menu screen: the panel, the browser and six items with their
// captions, stepping through the guns now and then as a player would.
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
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

}  // namespace
}  // namespace gunsim

BENCHMARK_MAIN();
