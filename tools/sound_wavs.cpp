// Writes the game's synthesized sounds as WAV files, so that they can be heard and measured with
// ordinary audio tools (tools/measure_sounds.sh runs sox on them).
//
//   sound_wavs CONTENT_DIR OUT_DIR [NAME...]
//
// Every sound of CONTENT_DIR/sounds is written as OUT_DIR/NAME.wav (16-bit mono PCM at the
// sound's own rate), or only the named ones. Exit 2 when the content does not load.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Error.h"
#include "engine/content/yaml/ContentLoader.h"

namespace fs = std::filesystem;
using namespace gunsim;

namespace {

void put16(std::ofstream& out, uint16_t v) {
  out.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8));
}
void put32(std::ofstream& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xffff));
  put16(out, static_cast<uint16_t>(v >> 16));
}

bool writeWav(const fs::path& path, const AudioClip& clip) {
  std::ofstream out(path, std::ios::binary);
  const uint32_t bytes = static_cast<uint32_t>(clip.samples.size() * 2);
  out << "RIFF";
  put32(out, 36 + bytes);
  out << "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<uint32_t>(clip.sampleRate));
  put32(out, static_cast<uint32_t>(clip.sampleRate) * 2);
  put16(out, 2);
  put16(out, 16);
  out << "data";
  put32(out, bytes);
  for (float s : clip.samples)
    put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f))));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: sound_wavs CONTENT_DIR OUT_DIR [NAME...]\n");
    return 2;
  }
  const fs::path content = argv[1], outDir = argv[2];
  std::vector<std::string> names(argv + 3, argv + argc);
  if (names.empty())
    for (const auto& e : fs::directory_iterator(content / "sounds"))
      if (e.path().extension() == ".yaml") names.push_back(e.path().stem().string());
  try {
    auto assets = loadContent(content.string());
    fs::create_directories(outDir);
    for (const std::string& name : names) {
      auto clip = assets->source()->audioClip(Value::string(name));
      fs::path file = outDir / (name + ".wav");
      if (!writeWav(file, *clip)) {
        std::fprintf(stderr, "%s: cannot write\n", file.c_str());
        return 1;
      }
      std::printf("%s\n", file.c_str());
    }
  } catch (const ContentError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  return 0;
}
