/*
 * Converts the screen's four corners to world points through the main camera and moves each panel
 * to its own. The same pass runs at creation and after every update, with nothing remembered in
 * between.
 */
#include "range/screenCorners.h"

#include "engine/base/Error.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace gunsim {

namespace {

void place(const Ref<Object>& panel, const Camera& camera, Vec2 screenPoint) {
  if (!panel) return;
  Transform& t = panel->transform();
  // The depth of 1 serves only the conversion; the panel's own z goes back in below.
  const Vec3 at = camera.screenToWorldPoint({screenPoint.x, screenPoint.y, 1});
  t.setPosition({at.x, at.y, t.position().z});
}

}  // namespace

void screenCorners::onCreate() {
  afterUpdate();
}

void screenCorners::afterUpdate() {
  const Camera* camera = world().mainCamera();
  if (!camera) throw GameError("no camera to place the corner panels by");
  const Vec2 s = world().screenSize();
  place(topLeft, *camera, {0, s.y});
  place(topRight, *camera, {s.x, s.y});
  place(bottomLeft, *camera, {0, 0});
  place(bottomRight, *camera, {s.x, 0});
}

GUNSIM_REGISTER(screenCorners) {
  c.field("topLeft", &screenCorners::topLeft)
      .field("topRight", &screenCorners::topRight)
      .field("bottomLeft", &screenCorners::bottomLeft)
      .field("bottomRight", &screenCorners::bottomRight);
}

}  // namespace gunsim
