/*
 * Maps points between the world, the camera's view space and screen pixels, and builds picking
 * rays from that mapping. Both directions go through projectionMatrix() and worldToCameraMatrix(),
 * so a matrix set by hand affects projecting and picking alike. The computed matrices are rebuilt
 * from the fields, the object's transform and the screen size on each call, so changes to these
 * need no refresh.
 */
#include "engine/core/Camera.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace gunsim {

void Camera::attached() {
  world().enlist<Camera>(this);
}
void Camera::detached() {
  world().delist<Camera>(this);
}

float Camera::aspect() const {
  Vec2 s = world().screenSize();
  // A screen without height would divide by zero; it counts as square.
  return s.y > 0 ? s.x / s.y : 1;
}

bool Camera::sees(const Object& o) const {
  if (layers.empty()) return true;
  const std::string& layer = o.layer();
  return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

Vec2 Camera::viewHalfSize() const {
  const float a = aspect();
  // With orthographicSize 5 and fitWidth 16, a square window needs a half height of 8, while one
  // twice as wide as high needs only 4 and keeps 5.
  const float h = std::max(orthographicSize, fitWidth / 2 / a);
  return {h * a, h};
}

Mat4 Camera::computedProjection() const {
  float a = aspect();
  if (orthographic) {
    const Vec2 half = viewHalfSize();
    return Mat4::orthographic(-half.x, half.x, -half.y, half.y, nearClip, farClip);
  }
  return Mat4::perspective(fieldOfView, a, nearClip, farClip);
}

Mat4 Camera::projectionMatrix() const {
  return projection_ ? *projection_ : computedProjection();
}

Mat4 Camera::computedWorldToCamera() const {
  // The camera looks along its +z; view space looks down −z, hence the flip of z.
  const Transform& t = object().transform();
  // Unit scale is used so that scaling the object does not stretch the view.
  Mat4 camToWorld = Mat4::trs(t.position(), t.rotation(), {1, 1, 1});
  return Mat4::scale({1, 1, -1}) * camToWorld.inverse();
}

Mat4 Camera::worldToCameraMatrix() const {
  return view_ ? *view_ : computedWorldToCamera();
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  Mat4 view = worldToCameraMatrix();
  Vec3 v = view.transformPoint(world);
  Vec4 clip = projectionMatrix().transform({v.x, v.y, v.z, 1});
  // w is 0 for a point in the plane of a perspective camera; dividing by 1 keeps the result
  // finite.
  float w = clip.w != 0 ? clip.w : 1;
  Vec2 s = this->world().screenSize();
  return {(clip.x / w * 0.5f + 0.5f) * s.x, (clip.y / w * 0.5f + 0.5f) * s.y, -v.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  Vec2 s = world().screenSize();
  float nx = screen.x / s.x * 2 - 1, ny = screen.y / s.y * 2 - 1;
  Mat4 invProj = projectionMatrix().inverse();
  Mat4 camToWorld = worldToCameraMatrix().inverse();
  // The orthographic flag picks the branch even when the projection was set by hand, so the two
  // must agree. Here x and y do not depend on depth, so any depth can be unprojected and z
  // replaced.
  if (orthographic) {
    Vec3 v = invProj.transformPoint({nx, ny, 0});
    return camToWorld.transformPoint({v.x, v.y, -screen.z});
  }
  Vec3 v = invProj.transformPoint({nx, ny, 1});  // a point on the far plane, in view space
  Vec3 dir = v.normalized();
  // Stretches the direction until its depth is screen.z: for (0.6, 0, -0.8) and a distance of 8, k
  // is 10 and the point is (6, 0, -8).
  float k = dir.z != 0 ? screen.z / -dir.z : 0;
  return camToWorld.transformPoint(dir * k);
}

// Taking a point on each clip plane serves both projections: parallel rays for orthographic,
// spreading ones for perspective. The ray starts on the near plane, not at the camera.
Ray Camera::screenPointToRay(Vec2 screen) const {
  Vec3 nearPoint = screenToWorldPoint({screen.x, screen.y, nearClip});
  Vec3 farPoint = screenToWorldPoint({screen.x, screen.y, farClip});
  return {nearPoint, (farPoint - nearPoint).normalized()};
}

GUNSIM_REGISTER(Camera) {
  c.field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("depth", &Camera::depth)
      .field("background", &Camera::background)
      .field("clearBackground", &Camera::clearBackground)
      .field("fitWidth", &Camera::fitWidth)
      .field("layers", &Camera::layers);
}

}  // namespace gunsim
