#include "engine/content/yaml/Rasterize.h"
#include "engine/base/Error.h"

namespace gunsim {

// The page has no other process to draw in: its art is the game's own packed content.
std::shared_ptr<Texture> drawPixels(const std::string& bytes, bool svg, const std::string& source,
                                    double /*seconds*/) {
  DrawnPixels drawn = drawHere(bytes, svg);
  if (!drawn.error.empty()) throw ContentError("cannot read image " + source + ": " + drawn.error);
  auto texture = Texture::make(drawn.width, drawn.height, source);
  texture->rgba = std::move(drawn.rgba);
  return texture;
}

}  // namespace gunsim
