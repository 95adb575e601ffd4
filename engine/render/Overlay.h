// The immediate-mode overlay: behaviours that draw in screen space get one layout call and one
// repaint call per frame, and queue what to draw. Overlay coordinates are pixels with the origin
// at the top-left and y pointing down.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Texture.h"

namespace gunsim {

enum class OverlayPass { Layout, Repaint };
enum class ScaleMode { StretchToFill, ScaleToFit, ScaleAndCrop };

struct OverlayCommand {
  Rect rect;
  std::shared_ptr<Texture> texture;  // null: a filled rectangle
  Color color = Color::white();
  ScaleMode scale = ScaleMode::StretchToFill;
  std::string text;    // a text drawn from rect's top-left, smaller if wider than rect
  float textSize = 0;  // pixels
};

class Overlay {
 public:
  OverlayPass pass() const { return pass_; }
  float screenWidth() const { return width_; }
  float screenHeight() const { return height_; }

  // Queued in the repaint pass only; the layout pass ignores draws.
  void drawTexture(Rect rect, std::shared_ptr<Texture> texture,
                   ScaleMode scale = ScaleMode::StretchToFill, Color tint = Color::white());
  void fillRect(Rect rect, Color color);
  void drawText(Rect rect, std::string text, float size, Color color = Color::white());

  const std::vector<OverlayCommand>& commands() const { return commands_; }

  // Frame loop.
  void begin(OverlayPass pass, float width, float height);
  void clear() { commands_.clear(); }

 private:
  OverlayPass pass_ = OverlayPass::Layout;
  float width_ = 0, height_ = 0;
  std::vector<OverlayCommand> commands_;
};

}  // namespace gunsim
