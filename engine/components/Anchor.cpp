/*
 * Recomputes the object's local x and y from the camera's current view size, keeping z; without a
 * camera the object stays put.
 */
#include "engine/components/Anchor.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace gunsim {

void Anchor::place() {
  const Camera* cam = world().cameraFor(object());
  if (!cam) return;
  const Vec2 half = cam->viewHalfSize();
  Vec3 p = object().transform().localPosition();
  // Maps 0..1 to -1..1 half-views: with half.x 5, anchor.x 1 and offset.x -0.5 give 4.5.
  p.x = (anchor.x * 2 - 1) * half.x + offset.x;
  p.y = (anchor.y * 2 - 1) * half.y + offset.y;
  object().transform().setLocalPosition(p);
}

}  // namespace gunsim
