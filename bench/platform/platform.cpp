// The settings store on a real disk: a save of three keys (the game saves on every exit from a
// gun, so its worst case matters, not only its median), a read, and opening the store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/sqlite/SqliteSettingsStore.h"

namespace {

using gunsim::SqliteSettingsStore;

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "gunsim-bench-XXXXXX";
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string store() const { return path_ + "/settings.db"; }

 private:
  std::string path_;
};

void fill(SqliteSettingsStore& store) {
  store.setInt("ukupnometkova", 1234);
  store.setInt("FlashUkljucen", 1);
  store.setInt("Last", 17);
  store.setInt("maxNu", 3);
  store.setString("Links", "https://example.com/banner.txt");
  store.save();
}

void BM_SettingsSaveThreeKeys(benchmark::State& state) {
  BenchFolder folder;
  SqliteSettingsStore store(folder.store());
  fill(store);
  std::vector<double> micros;
  int total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    ++total;
    store.setInt("ukupnometkova", total);
    store.setInt("maxNu", total % 4);
    store.setString("Links", "banners " + std::to_string(total));
    store.save();
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_SettingsSaveThreeKeys)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_SettingsReadOneKey(benchmark::State& state) {
  BenchFolder folder;
  SqliteSettingsStore store(folder.store());
  fill(store);
  for (auto _ : state) benchmark::DoNotOptimize(store.getInt("ukupnometkova"));
}
BENCHMARK(BM_SettingsReadOneKey);

void BM_SettingsOpen(benchmark::State& state) {
  BenchFolder folder;
  {
    SqliteSettingsStore store(folder.store());
    fill(store);
  }
  for (auto _ : state) {
    std::optional<SqliteSettingsStore> store;
    store.emplace(folder.store());
    benchmark::DoNotOptimize(store->getInt("ukupnometkova"));
    // Closing is left out of the figure.
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SettingsOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
