// screenCorners: keeps a range's button panels at the screen's corners, where they stay whatever
// the window's shape or the camera's size. Each panel keeps its own depth.
//
// Fields: topLeft, topRight, bottomLeft, bottomRight (any may be left out).
#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace gunsim {

class screenCorners : public Behaviour {
 public:
  // ---- Set in the scene ----
  Ref<Object> topLeft, topRight, bottomLeft, bottomRight;

  void onCreate() override;
  // After every step, so a camera that sets its size in its own step is followed at once.
  void afterUpdate() override;
};

}  // namespace gunsim
