// What the SDL renderer asks of the system it runs on.
#pragma once

#include <string>

namespace gunsim {

// The file of the font texts are drawn in (DejaVu Sans).
std::string systemFontFile();
// Whether drawing can go to a GPU; without one the renderer draws in software.
bool hasGpu();

}  // namespace gunsim
