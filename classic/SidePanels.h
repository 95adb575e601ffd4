// SidePanels: where a classic screen's two side panels stand: at the screen's bottom-left and
// top-right corners, a unit in front of the camera's plane, placed again when the window changes
// shape. The wheel (menuSpin) and the gun holder (gunInst) keep one each.
#pragma once

#include "engine/base/Math.h"

namespace gunsim {

class Object;
class World;

class SidePanels {
 public:
  void follow(World& world, Object& bottomLeft, Object& topRight);

 private:
  Vec2 placedFor{};  // the screen size they were placed for
};

}  // namespace gunsim
