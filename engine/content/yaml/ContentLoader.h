// Loading content/ (scenes, templates, art, sounds) into Assets. Every problem is reported as a
// ContentError whose message names the file and line ("content/templates/pistol/1.yaml:12:
// unknown field BulletNumm for Control"), before anything runs.
#pragma once

#include <memory>
#include <string>

#include "engine/content/Assets.h"

namespace gunsim {

struct ContentOptions {
  float pixelDensity = 1;  // screen pixels per art pixel: SVGs are rasterized at this scale
  std::string cacheDir;    // rasterized sprites are kept here by file content and size; empty: none
  double rasterizeSeconds = 10;  // a drawing that takes longer is refused
};

// Loads every scene and template under dir and checks each against the registry (classes,
// fields, types, references, template cycles). Throws ContentError.
std::shared_ptr<Assets> loadContent(const std::string& dir, const ContentOptions& options = {});

}  // namespace gunsim
