// PixelDensityCamera: keeps one world unit pixelsToUnits screen pixels high, whatever the screen,
// by setting the orthographic size of the camera on its own object every frame.
//
// Field: pixelsToUnits (above 0).
#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Camera.h"
#include "engine/core/Component.h"

namespace gunsim {

class PixelDensityCamera : public Behaviour {
 public:
  // ---- Set in the scene ----
  float pixelsToUnits = 100;

  void onCreate() override;
  void update() override;

 private:
  Ref<Camera> camera;
};

}  // namespace gunsim
