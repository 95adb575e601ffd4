/*
 * Turns two screen corners into world positions through the main camera, but only when the screen
 * size differs from the last one used.
 */
#include "classic/SidePanels.h"

#include "engine/base/Error.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace gunsim {

void SidePanels::follow(World& world, Object& bottomLeft, Object& topRight) {
  const Vec2 screen = world.screenSize();
  if (screen.x == placedFor.x && screen.y == placedFor.y) return;
  Camera* camera = world.mainCamera();
  if (!camera) throw GameError("no camera to place the side panels by");
  // Stored after the camera check, so a throw leaves the old size and the next call tries again.
  placedFor = screen;
  Vec3 corner = camera->screenToWorldPoint({0, 0, -1});
  bottomLeft.transform().setPosition({corner.x, corner.y, -1});
  corner = camera->screenToWorldPoint({screen.x, screen.y, -1});
  topRight.transform().setPosition({corner.x, corner.y, -1});
}

}  // namespace gunsim
