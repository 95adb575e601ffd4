/*
 * Keeps a box collider in its world's list from attachment to detachment, and finds how far along
 * a ray its box lies. The ray is tested in the object's local space and the hit point is carried
 * back to world space.
 */
#include "engine/core/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace gunsim {

void BoxCollider::attached() {
  world().enlist<BoxCollider>(this);
}
void BoxCollider::detached() {
  world().delist<BoxCollider>(this);
}

std::optional<float> BoxCollider::raycast(const Ray& ray) const {
  // Into the box's local space, where it is axis-aligned; distances back in world units.
  Mat4 toWorld = object().transform().localToWorld();
  Mat4 toLocal = toWorld.inverse();
  Vec3 o = toLocal.transformPoint(ray.origin);
  Vec3 d = toLocal.transformDirection(ray.direction);
  // The absolute size keeps lo <= hi when content gives a negative one.
  float lo[3] = {center.x - std::fabs(size.x) / 2, center.y - std::fabs(size.y) / 2,
                 center.z - std::fabs(size.z) / 2};
  float hi[3] = {center.x + std::fabs(size.x) / 2, center.y + std::fabs(size.y) / 2,
                 center.z + std::fabs(size.z) / 2};
  float oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
  // Starting tmin at 0 rejects a box behind the origin and gives 0 for an origin inside. With an
  // identity transform and the default size, a ray from (0, 0, -10) along +z gets t1 = t2 = 10 on
  // z: a hit at 10.
  float tmin = 0, tmax = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(dd[i]) < 1e-12f) {
      if (oo[i] < lo[i] || oo[i] > hi[i]) return std::nullopt;
      continue;
    }
    float t1 = (lo[i] - oo[i]) / dd[i], t2 = (hi[i] - oo[i]) / dd[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  Vec3 hitLocal = o + d * tmin;
  return (toWorld.transformPoint(hitLocal) - ray.origin).length();
}

GUNSIM_REGISTER(BoxCollider) {
  c.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
  // Goes through setEnabled so that activeAndEnabled follows the flag.
  c.custom("enabled", "bool",
           [](BoxCollider& b, const Value& v, FieldContext&) { b.setEnabled(v.asBool()); });
}

}  // namespace gunsim
