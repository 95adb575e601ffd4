// The revolver screen's frame while its cylinder spins: every per-frame step of the revolver's
// behaviours, the spin's routine, the drawn cylinder and the flat view turning, the counter.
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/_gameControl.h"
#include "revolver/chamber3d.h"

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

}  // namespace
}  // namespace gunsim

BENCHMARK_MAIN();
