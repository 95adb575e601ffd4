// The settings store on a real disk: a save of three keys as the frame thread sees it (the game
// saves on every exit from a gun, so its worst case matters, not only its median), with the
// file free and with another connection holding its write lock; the commit the writer thread
// then makes; a read, and opening the store. And the banner carousel's save of one downloaded
// picture, which runs on the frame loop.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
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

// Three keys changed and saved, as a frame does it.
void changeThreeKeys(SqliteSettingsStore& store, int total) {
  store.setCount("ukupnometkova", total);
  store.setInt("maxNu", total % 4);
  store.setString("Links", "banners " + std::to_string(total));
  store.save();
}

void reportMicros(benchmark::State& state, std::vector<double>& micros) {
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["max_us"] = micros.back();
}

double microsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}

// save() on the frame thread; argument 1: another connection holds the write lock throughout.
void BM_SettingsSaveThreeKeys(benchmark::State& state) {
  BenchFolder folder;
  SqliteSettingsStore store(folder.store());
  fill(store);
  store.finishSaving(10);
  sqlite3* other = nullptr;
  if (state.range(0)) {
    sqlite3_open(folder.store().c_str(), &other);
    if (sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
      state.SkipWithError("the other connection could not take the lock");
  }
  std::vector<double> micros;
  int total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    changeThreeKeys(store, ++total);
    micros.push_back(microsSince(start));
  }
  reportMicros(state, micros);
  if (other) {
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  store.finishSaving(10);
}
BENCHMARK(BM_SettingsSaveThreeKeys)
    ->ArgName("locked")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

// The commit the writer thread makes for one save: from save() until the values are on disk.
void BM_SettingsCommitThreeKeys(benchmark::State& state) {
  BenchFolder folder;
  SqliteSettingsStore store(folder.store());
  fill(store);
  store.finishSaving(10);
  std::vector<double> micros;
  int total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    changeThreeKeys(store, ++total);
    if (!store.finishSaving(10)) state.SkipWithError("a commit did not finish");
    micros.push_back(microsSince(start));
  }
  reportMicros(state, micros);
}
BENCHMARK(BM_SettingsCommitThreeKeys)->Unit(benchmark::kMicrosecond)->Iterations(1000);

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
