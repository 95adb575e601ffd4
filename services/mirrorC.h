// mirrorC: on the camera that draws the gun; flips that camera's projection left to right while
// Matriks is -1 (the mirror setting, for a left-handed shooter). The pistol writes Matriks; the
// back step sets it to 1.
//
// Fields: camera, the camera of this object (taken at start).
#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Camera.h"
#include "engine/core/Component.h"

namespace gunsim {

class mirrorC : public Behaviour {
 public:
  Ref<Camera> camera;
  // Horizontal scale of the projection: -1 mirrored, 1 normal.
  static inline int Matriks = 1;

  void start() override;
  void beforeCull(Camera&) override;
  void beforeRender(Camera&) override;
};

}  // namespace gunsim
