// Turning a drawing into pixels, for the art source. On the desktop it happens in a child
// process with a time limit: a drawing can keep SDL_image busy for ever (a dash pattern far
// finer than a pixel) or crash it, and that must cost a message, not the program. A browser
// page cannot start processes; there the game's own packed art is drawn in the page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Texture.h"

namespace gunsim {

// "640x480".
std::string sizeText(double w, double h);

// SVG text already sized to its pixels (or PNG bytes) as RGBA rows, in this process.
struct DrawnPixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::string error;  // set when there are no pixels
};
DrawnPixels drawHere(const std::string& bytes, bool svg);

// drawHere as this system can afford it: given at most `seconds` where it can be stopped.
// Throws ContentError naming `source`.
std::shared_ptr<Texture> drawPixels(const std::string& bytes, bool svg, const std::string& source,
                                    double seconds);

}  // namespace gunsim
