/*
 * Queues draw commands during the repaint pass; begin() sets the pass and size but keeps the
 * queue, so commands add up until clear().
 */
#include "engine/render/Overlay.h"

namespace gunsim {

void Overlay::begin(OverlayPass pass, float width, float height) {
  pass_ = pass;
  width_ = width;
  height_ = height;
}

void Overlay::drawTexture(Rect rect, std::shared_ptr<Texture> texture, ScaleMode scale,
                          Color tint) {
  if (pass_ != OverlayPass::Repaint || !texture) return;
  commands_.push_back({rect, std::move(texture), tint, scale, {}, 0});
}

void Overlay::fillRect(Rect rect, Color color) {
  if (pass_ != OverlayPass::Repaint) return;
  // A null texture with an empty text is what tells the renderer to fill the rectangle.
  commands_.push_back({rect, nullptr, color, ScaleMode::StretchToFill, {}, 0});
}

void Overlay::drawText(Rect rect, std::string text, float size, Color color) {
  if (pass_ != OverlayPass::Repaint) return;
  commands_.push_back({rect, nullptr, color, ScaleMode::StretchToFill, std::move(text), size});
}

}  // namespace gunsim
