// Start-up costs of content: loading and checking the repository's content (with and without the
// art cache), rasterizing a typical sprite, reading it back from the disk cache, and making each
// gun shot's sound.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/yaml/ArtSource.h"
#include "engine/content/yaml/ContentLoader.h"

namespace gunsim {
namespace {

// About the weight of a gun part: 400x200 with 20 gradient-filled paths.
std::string gunPartSvg() {
  std::string s =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"200\"><defs>"
      "<linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">"
      "<stop offset=\"0%\" stop-color=\"#8899aa\"/><stop offset=\"100%\" stop-color=\"#223344\"/>"
      "</linearGradient></defs>";
  for (int i = 0; i < 20; ++i) {
    int x = 10 + i * 18, y = 20 + (i % 5) * 30;
    s += "<path d=\"M" + std::to_string(x) + " " + std::to_string(y) +
         " l60 10 l-10 50 l-55 -5 z\" "
         "fill=\"url(#g)\" stroke=\"#111\" stroke-width=\"2\"/>";
  }
  return s + "</svg>";
}

void BM_RasterizeGunPart(benchmark::State& state) {
  std::string svg = gunPartSvg();
  for (auto _ : state) benchmark::DoNotOptimize(rasterizeImage(svg, true, 400, 200, "part.svg"));
}
BENCHMARK(BM_RasterizeGunPart)->Unit(benchmark::kMillisecond);

// Every picture is rasterized at load: a first start (no cache) pays for all of them, a later
// one finds them in the cache.
void BM_LoadRepositoryContent(benchmark::State& state) {
  bool cached = state.range(0) != 0;
  auto cache = std::filesystem::temp_directory_path() / "gunsim-bench-art-cache";
  ContentOptions options;
  if (cached) options.cacheDir = cache.string();
  if (cached) loadContent(GUNSIM_CONTENT_DIR, options);
  for (auto _ : state) benchmark::DoNotOptimize(loadContent(GUNSIM_CONTENT_DIR, options));
  std::filesystem::remove_all(cache);
}
BENCHMARK(BM_LoadRepositoryContent)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A sprite's first use: rasterized, or read from a warm disk cache.
void BM_FirstUseOfSprite(benchmark::State& state) {
  bool cached = state.range(0) != 0;
  auto dir = std::filesystem::temp_directory_path() / "gunsim-bench-content";
  std::filesystem::create_directories(dir / "art");
  std::ofstream(dir / "art/part.svg") << gunPartSvg();
  ContentOptions options;
  if (cached) options.cacheDir = (dir / "cache").string();
  if (cached) loadContent(dir.string(), options)->source()->sprite(Value::string("art/part.svg"));
  for (auto _ : state) {
    auto assets = loadContent(dir.string(), options);
    benchmark::DoNotOptimize(assets->source()->sprite(Value::string("art/part.svg")));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FirstUseOfSprite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Sounds are made when the content loads: a folder holding only the sound files (those whose
// names start with the prefix) is read, parsed and synthesized.
void BM_SynthesizeSounds(benchmark::State& state, const std::string& prefix) {
  auto dir = std::filesystem::temp_directory_path() / ("gunsim-bench-sounds-" + prefix);
  std::filesystem::create_directories(dir / "sounds");
  for (const auto& e : std::filesystem::directory_iterator(GUNSIM_CONTENT_DIR "/sounds"))
    if (e.path().filename().string().rfind(prefix, 0) == 0)
      std::filesystem::copy_file(e.path(), dir / "sounds" / e.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  for (auto _ : state) benchmark::DoNotOptimize(loadContent(dir.string()));
  std::filesystem::remove_all(dir);
}
// Every sound of the game as a start makes them ("all"); the button click, 20 ms of sound, for
// about the cost of reading the folder and the file; then each gun shot.
const bool kSoundBenchmarks = [] {
  for (std::string name : {"all", "click", "shot_380", "shot_9mm", "shot_45acp", "shot_38",
                           "shot_357", "shot_45colt", "shot_44"})
    benchmark::RegisterBenchmark(("BM_SynthesizeSounds/" + name).c_str(), BM_SynthesizeSounds,
                                 name == "all" ? "" : name + ".")
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace gunsim

BENCHMARK_MAIN();
