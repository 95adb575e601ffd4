// Anchor: keeps its object at a point of the view of the camera that draws it, so a control
// stays at its edge or corner whatever the window's shape. The point is `anchor`, across and up
// the view from 0 to 1 ([0, 0] the bottom-left corner, [1, 1] the top-right), moved by `offset`
// world units. It sets the object's local x and y as measured from the view's centre, so its
// parents are expected to rest at that centre, unscaled; a parent's own movement (a group that
// slides in) adds to it. It places the object when enabled and after every frame's updates and
// animations, before the drawing.
#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace gunsim {

class Anchor final : public Behaviour {
 public:
  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset;

  void onEnable() override { place(); }
  void afterUpdate() override { place(); }

 private:
  void place();
};

}  // namespace gunsim
