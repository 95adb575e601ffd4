// A box collider for pointer picking: a box in the object's local space. Rays hit it through the
// object's full transform, so rotated and scaled objects pick where they are drawn.
#pragma once

#include <optional>

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace gunsim {

class BoxCollider final : public Component {
 public:
  Vec3 center{};
  Vec3 size{1, 1, 0};

  // Distance along the ray (world units) to the box, if the ray hits it.
  std::optional<float> raycast(const Ray& ray) const;

 protected:
  void attached() override;
  void detached() override;
};

}  // namespace gunsim
