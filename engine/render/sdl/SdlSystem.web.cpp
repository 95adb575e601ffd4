#include "engine/render/sdl/SdlSystem.h"

namespace gunsim {

// The page carries the font in its packed files.
std::string systemFontFile() {
  return "/fonts/DejaVuSans.ttf";
}

// The canvas draws through WebGL, which the browser emulates where it has no GPU.
bool hasGpu() {
  return true;
}

}  // namespace gunsim
