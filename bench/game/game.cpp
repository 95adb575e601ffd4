// The frame step of the gun menu screen: the panel, the browser and six items with their
// captions, stepping through the guns now and then as a player would. And the frames of a gun
// exit, with the settings in SQLite on the disk, free or locked by another connection: the
// exit saves, and no frame should wait for it. And the first main-menu frame in a real window
// after the splash hands over, with the art cache warm.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/sqlite/SqliteSettingsStore.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "game/_gameControl.h"
#include "panel/guicontrol.h"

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

// Counts the saves that pass through to the store.
class CountingStore final : public SettingsStore {
 public:
  explicit CountingStore(SettingsStore& inner) : inner_(inner) {}
  std::optional<Setting> get(const std::string& key) const override { return inner_.get(key); }
  void set(const std::string& key, Setting value) override { inner_.set(key, std::move(value)); }
  void deleteKey(const std::string& key) override { inner_.deleteKey(key); }
  void save() override {
    ++saves;
    inner_.save();
  }
  bool finishSaving(double seconds) override { return inner_.finishSaving(seconds); }
  long saves = 0;

 private:
  SettingsStore& inner_;
};

// One iteration: from the gun screen back to the handgun menu by the panel's back button, then
// into the gun again; every frame of it timed.
void BM_GunExitFrames(benchmark::State& state) {
  std::string folder = std::filesystem::temp_directory_path() / "gunsim-bench-XXXXXX";
  if (!::mkdtemp(folder.data())) return state.SkipWithError("no temporary folder");
  const std::string path = folder + "/settings.db";
  {
    SqliteSettingsStore store(path);
    CountingStore counting(store);
    World w;
    w.setTemplates(loadContent(GUNSIM_CONTENT_DIR));
    w.services().settings = &counting;
    w.loadScene("Start");
    for (int i = 0; i < 60; ++i) w.step();
    sqlite3* other = nullptr;
    if (state.range(0)) {
      sqlite3_open(path.c_str(), &other);
      sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    std::vector<double> micros;
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        auto start = std::chrono::steady_clock::now();
        w.step();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
      }
    };
    _gameControl::revoBool = false;
    _gameControl::gunNum = 1;
    long exits = 0;
    for (auto _ : state) {
      _gameControl::menuInt = 3;
      frames(90);
      guicontrol* panel = guicontrol::Instance.get();
      if (!panel || !w.findObject("Telo")) return state.SkipWithError("the gun was not built");
      panel->back();
      frames(90);
      ++exits;
    }
    std::sort(micros.begin(), micros.end());
    state.counters["saves_per_exit"] = static_cast<double>(counting.saves) / exits;
    state.counters["median_frame_us"] = micros[micros.size() / 2];
    state.counters["p99_frame_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_frame_us"] = micros.back();
    if (other) {
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GunExitFrames)
    ->ArgName("locked")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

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
