// The frame step of the classic revolver wheel: the wheel turning toward its target, its ten
// pictures and their names, the buttons' tints and colliders, the touches picked each frame.
// Browsing: a step every half second, as a player looks along the wheel. Swiping: a finger held
// and moving over the wheel every frame, as a drag is. Drawn: browsing, with each frame drawn by
// the software renderer at 1280x720, as a headless run draws it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "classic/thegame.h"
#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace gunsim {
namespace {

// The classic scene with the wheel up, the first revolver in front and the opening spin over.
bool openWheel(World& w) {
  w.setScreenSize({1280, 720});
  w.setTemplates(loadContent(GUNSIM_CONTENT_DIR));
  w.loadScene("Classic");
  for (int i = 0; i < 30; ++i) w.step();
  thegame::sceneInt = 1;
  thegame::menuInt = 2;
  for (int i = 0; i < 120; ++i) w.step();
  return w.findObject("Menu(Clone)") != nullptr;
}

void BM_WheelFrame(benchmark::State& state) {
  World w;
  if (!openWheel(w)) {
    state.SkipWithError("the wheel was not built");
    return;
  }
  Object* menu = w.findObject("Menu(Clone)");
  long frame = 0;
  for (auto _ : state) {
    if (++frame % 30 == 0) menu->sendMessage("next");
    w.step();
  }
}
BENCHMARK(BM_WheelFrame)->Unit(benchmark::kMicrosecond);

void BM_WheelFrameWhileSwiping(benchmark::State& state) {
  World w;
  if (!openWheel(w)) {
    state.SkipWithError("the wheel was not built");
    return;
  }
  const Vec2 centre = w.screenSize() * 0.5f;
  Input& in = w.input();
  long frame = 0;
  for (auto _ : state) {
    const float along = static_cast<float>(frame++ % 20) * 10.0f;
    if (frame % 20 == 1) {
      in.setPointer(centre, true);
      in.touchDown(0, centre);
    } else if (frame % 20 == 0) {
      in.setPointerDown(false);
      in.touchUp(0);
    } else {
      in.movePointer(centre - Vec2{along, 0});
      in.touchMove(0, centre - Vec2{along, 0});
    }
    w.step();
  }
}
BENCHMARK(BM_WheelFrameWhileSwiping)->Unit(benchmark::kMicrosecond);

void BM_WheelFrameDrawn(benchmark::State& state) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Init(0);
  auto renderer = SdlRenderer::headless(1280, 720, {});
  World w;
  w.services().renderer = renderer.get();
  renderer->setDrawEveryFrame(true);
  if (!openWheel(w)) {
    state.SkipWithError("the wheel was not built");
    return;
  }
  Object* menu = w.findObject("Menu(Clone)");
  long frame = 0;
  for (auto _ : state) {
    if (++frame % 30 == 0) menu->sendMessage("next");
    w.step();
  }
}
BENCHMARK(BM_WheelFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gunsim

BENCHMARK_MAIN();
