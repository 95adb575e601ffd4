// The frame step of the joystick range: the range moved by a held joystick, the joystick drawn
// in the overlay, the targets looking for shots, with the given number of holes already on
// them (300: the most a target keeps). Drawn: the same, each frame drawn by the software
// renderer at 1280x720, as a headless run draws it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "classic/thegame.h"
#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "range/positionSR.h"

namespace gunsim {
namespace {

// The classic scene with the joystick range up and `holes` shots fired into it.
bool openRange(World& w, int holes) {
  w.setScreenSize({1280, 720});
  w.setTemplates(loadContent(GUNSIM_CONTENT_DIR));
  w.loadScene("Classic");
  for (int i = 0; i < 30; ++i) w.step();
  thegame::sceneInt = 4;
  thegame::menuInt = 4;
  for (int i = 0; i < 30; ++i) w.step();
  auto* range = static_cast<positionSR*>(w.findComponent("positionSR"));
  if (!range) return false;
  for (int i = 0; i < holes; ++i) {
    range->fire();
    w.step();
  }
  int made = 0;
  w.forEachObject([&](Object& o) {
    made += o.name() == "hole(Clone)";
    return true;
  });
  return made == holes;
}

// A finger held in the joystick's corner, swinging slowly round it.
void aimAround(World& w, long frame) {
  Input& in = w.input();
  const Vec2 centre{250, 200};
  if (frame == 0) {
    in.setPointer(centre, true);
    in.touchDown(0, centre);
    return;
  }
  const float a = static_cast<float>(frame % 360) * 0.0174533f;
  const Vec2 at = centre + Vec2{std::cos(a), std::sin(a)} * 60.0f;
  in.movePointer(at);
  in.touchMove(0, at);
}

void BM_RangeFrame(benchmark::State& state) {
  World w;
  if (!openRange(w, static_cast<int>(state.range(0)))) {
    state.SkipWithError("the range or its holes were not built");
    return;
  }
  long frame = 0;
  for (auto _ : state) {
    aimAround(w, frame++);
    w.step();
  }
}
BENCHMARK(BM_RangeFrame)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_RangeFrameDrawn(benchmark::State& state) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Init(0);
  auto renderer = SdlRenderer::headless(1280, 720, {});
  World w;
  w.services().renderer = renderer.get();
  renderer->setDrawEveryFrame(true);
  if (!openRange(w, static_cast<int>(state.range(0)))) {
    state.SkipWithError("the range or its holes were not built");
    return;
  }
  long frame = 0;
  for (auto _ : state) {
    aimAround(w, frame++);
    w.step();
  }
}
BENCHMARK(BM_RangeFrameDrawn)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gunsim

BENCHMARK_MAIN();
