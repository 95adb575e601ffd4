#include <fontconfig/fontconfig.h>

#include <filesystem>

#include "engine/render/sdl/SdlSystem.h"

namespace gunsim {

std::string systemFontFile() {
  std::string found;
  if (FcInit()) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        found = reinterpret_cast<const char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    // Only the path is needed; SDL_ttf opens the file itself.
    FcFini();
  }
  if (found.empty() || !std::filesystem::exists(found))
    found = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  return found;
}

// A GPU shows itself as a DRM render node (or, for NVIDIA's own driver, its device file).
bool hasGpu() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  return std::filesystem::exists("/dev/nvidia0", ec);
}

}  // namespace gunsim
