/*
 * Turns one fuzzer input into a small content folder, loads it and runs what was loaded. The bytes
 * are split into named files and written to disk, loadContent reads them back, and the resulting
 * scenes and templates are stepped in worlds. Content the loader rejects with a ContentError is a
 * normal outcome, as is a GameError from instantiating a template; other exceptions escape to the
 * fuzzer. The content folder is rewritten for each input, while the art cache is carried over
 * between inputs.
 */
#include "tests/fuzz/ContentFuzz.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace gunsim {
namespace {

constexpr size_t kMaxFiles = 32;

// Only names of the folder's own layout, so that the bundle never writes outside its folder.
bool allowedPath(std::string_view p) {
  if (p.empty() || p.size() > 80 || p.front() == '/') return false;
  size_t parts = 1;
  for (size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.' || c == '/';
    if (!ok) return false;
    if (c == '/') {
      ++parts;
      if (i + 1 < p.size() && p[i + 1] == '.') return false;  // no ".." nor hidden names
    }
  }
  // Four parts allow names as deep as "art/a/b/c".
  if (p.find("..") != std::string_view::npos || parts > 4) return false;
  for (const char* top : {"scenes/", "templates/", "sounds/", "art/"})
    if (p.rfind(top, 0) == 0) return true;
  return false;
}

// The process id in the name keeps fuzzers running side by side out of each other's files.
struct Folder {
  fs::path root = fs::path(fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path()) /
                  ("gunsim-fuzz-" + std::to_string(::getpid()));
  fs::path content = root / "content";
  fs::path cache = root / "cache";
  ~Folder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Folder& folder() {
  static Folder f;
  return f;
}

// A file starts with a line "@@ name" and runs to the next such line: "@@ scenes/a.yaml\nx\n@@
// art/b\ny" gives two files holding "x" and "y". Names that are not allowed are skipped and do not
// count towards kMaxFiles.
void unpack(std::string_view in, const fs::path& to) {
  std::error_code ec;
  // Files left from the previous input would make a finding impossible to repeat from its own
  // bytes.
  fs::remove_all(to, ec);
  fs::create_directories(to);
  size_t files = 0;
  size_t at = in.rfind("@@ ", 0) == 0 ? 0 : in.find("\n@@ ");
  while (at != std::string_view::npos && files < kMaxFiles) {
    // A later marker is found by the newline before it, while one at the very start has none;
    // after this, at points to the "@@" in both cases.
    if (in[at] == '\n') ++at;
    size_t nameEnd = in.find('\n', at);
    if (nameEnd == std::string_view::npos) break;
    std::string_view name = in.substr(at + 3, nameEnd - at - 3);
    size_t next = in.find("\n@@ ", nameEnd);
    std::string_view body = in.substr(
        nameEnd + 1, next == std::string_view::npos ? std::string_view::npos : next - nameEnd - 1);
    if (allowedPath(name)) {
      fs::path p = to / std::string(name);
      fs::create_directories(p.parent_path(), ec);
      std::ofstream(p, std::ios::binary)
          .write(body.data(), static_cast<std::streamsize>(body.size()));
      ++files;
    }
    at = next;
  }
}

void play(const std::shared_ptr<Assets>& assets) {
  for (const SceneSpec* scene : assets->scenes()) {
    // A new world and reset statics keep one scene from influencing the next.
    Registry::resetStatics();
    World world;
    world.setTemplates(assets);
    world.loadScene(scene->name);
    world.step();
    // A requested scene is loaded at the end of a step, so the second step is the first to run its
    // objects.
    world.step();
  }
  Registry::resetStatics();
  World world;
  world.setTemplates(assets);
  for (const std::string& name : assets->templateNames()) {
    try {
      world.instantiate(name);
    } catch (const GameError&) {
      // A name found in two folders with no scene current: not a fault.
    }
    // Stepped outside the try, so the world also runs after a failed instantiate.
    world.step();
  }
}

}  // namespace
}  // namespace gunsim

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gunsim;
  Folder& f = folder();
  unpack(std::string_view(reinterpret_cast<const char*>(data), size), f.content);
  // The cache makes repeated art cheap; it is emptied before it grows large.
  std::error_code ec;
  if (fs::exists(f.cache) &&
      std::distance(fs::directory_iterator(f.cache, ec), fs::directory_iterator()) > 200)
    fs::remove_all(f.cache, ec);
  ContentOptions options;
  options.cacheDir = f.cache.string();
  // At most 32 pictures at half a second each stay well inside the fuzzer's time-out.
  options.rasterizeSeconds = 0.5;
  std::shared_ptr<Assets> assets;
  try {
    assets = loadContent(f.content.string(), options);
  } catch (const ContentError&) {
    return 0;
  }
  play(assets);
  return 0;
}
