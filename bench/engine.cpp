// The frame loop's own cost: empty per-frame steps, waiting routines, and starting routines.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace gunsim {
namespace {

struct Idle : Behaviour {
  void update() override;
};
// Out of line, so the call is a real virtual call.
[[gnu::noinline]] void Idle::update() {
  // Makes the compiler assume memory has changed, so the step is not optimized away as empty.
  benchmark::ClobberMemory();
}

// Has no update of its own; it only gives the routines an owner.
struct Sleeper : Behaviour {};

Routine sleepLoop(float period) {
  for (;;) co_await seconds(period);
}
long wakes = 0;  // times a waiting routine resumed
Routine sleepOnceThenLoop(float offset, float period) {
  co_await seconds(offset);
  for (;;) {
    ++wakes;
    co_await seconds(period);
  }
}
Routine nothing() {
  co_return;
}

void populate(World& w, int behaviours) {
  for (int i = 0; i < behaviours; ++i) w.createObject("b").add<Idle>();
  w.step();  // starts
}

void BM_FrameWithEmptySteps(benchmark::State& state) {
  World w;
  populate(w, static_cast<int>(state.range(0)));
  for (auto _ : state) w.step();
  state.SetLabel(std::to_string(state.range(0)) + " behaviours");
}
// The run with 0 behaviours gives the bare cost of a frame, to subtract from the run with 1000.
BENCHMARK(BM_FrameWithEmptySteps)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 10,000 routines waiting; each wakes every 1000 frames, staggered so 10 wake in every frame.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  World w;
  populate(w, 1000);
  auto& owner = w.createObject("sleepers").add<Sleeper>();
  const float frame = 1.0f / 60.0f;
  const int routines = 10000, perFrame = 10;
  const float period = frame * (routines / perFrame);
  for (int i = 0; i < routines; ++i)
    owner.startRoutine(
        sleepOnceThenLoop(frame * static_cast<float>(i / perFrame) + frame * 0.5f, period));
  w.step();
  const long before = wakes;
  long frames = 0;
  for (auto _ : state) {
    w.step();
    ++frames;
  }
  // Only the due ones wake: the frame's cost means nothing if more (or none) do.
  const double perFrameSeen = static_cast<double>(wakes - before) / static_cast<double>(frames);
  state.counters["wakes_per_frame"] = perFrameSeen;
  if (std::abs(perFrameSeen - perFrame) > 0.5)
    state.SkipWithError("routines woke other than when due");
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Unit(benchmark::kMicrosecond);

void BM_RoutineStartAndEnd(benchmark::State& state) {
  World w;
  auto& owner = w.createObject("o").add<Sleeper>();
  for (auto _ : state) owner.startRoutine(nothing());
}
BENCHMARK(BM_RoutineStartAndEnd);

void BM_RoutineStartWaitAndStop(benchmark::State& state) {
  World w;
  auto& owner = w.createObject("o").add<Sleeper>();
  for (auto _ : state) {
    // sleepLoop never ends by itself, so without the stop each iteration would leave one more
    // routine waiting.
    RoutineId id = owner.startRoutine(sleepLoop(1.0f));
    owner.stopRoutine(id);
  }
}
BENCHMARK(BM_RoutineStartWaitAndStop);

}  // namespace
}  // namespace gunsim

BENCHMARK_MAIN();
