// The game's real content for tests: loaded once per test program from the repository's
// content/ folder, then a Sim can start in one of its scenes.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/content/yaml/ContentLoader.h"
#include "tests/support/Sim.h"

namespace gunsim {

// The loader rasterizes every picture it meets; with the build's art cache only the first test
// program to meet a picture pays for it.
inline ContentOptions testContentOptions() {
  ContentOptions options;
  options.cacheDir = GUNSIM_ART_CACHE;
  return options;
}

inline std::shared_ptr<Assets> gameContent() {
  static std::shared_ptr<Assets> assets = [] {
    const char* root = std::getenv("GUNSIM_SOURCE_DIR");
    return loadContent(std::string(root ? root : ".") + "/content", testContentOptions());
  }();
  return assets;
}

// Starts the scene: it is in place after the first frame.
inline void startScene(Sim& sim, const std::string& scene) {
  sim.setAssets(gameContent());
  sim.world().loadScene(scene);
  sim.frame();
}

}  // namespace gunsim
