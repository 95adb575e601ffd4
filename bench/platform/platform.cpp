// The settings store on a real disk: a save of three keys (the game saves on every exit from a
// gun, so its worst case matters, not only its median), a read, and opening the store. And the
// banner carousel's save of one downloaded picture, which runs on the frame loop.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/files/DiskFiles.h"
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
  const std::string& path() const { return path_; }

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

// The carousel keeps a picture as the PNG it downloaded, written atomically and flushed.
void BM_BannerSave(benchmark::State& state) {
  std::vector<uint8_t> png(static_cast<size_t>(state.range(0)));
  uint32_t x = 12345;
  for (uint8_t& byte : png) {
    x = x * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(x >> 24);
  }
  BenchFolder folder;
  gunsim::DiskFiles files(folder.path());
  for (auto _ : state) benchmark::DoNotOptimize(files.write("Com1.png", png));
}
// The sample banners' size, a large banner, and the largest a download may bring.
BENCHMARK(BM_BannerSave)->Arg(64 << 10)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
