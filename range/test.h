// test: bobs its object up and down on scene time: amplitude x sin(t / period) above where it
// stood in its parent when it was made, so a bobbing object still goes where its parent goes.
// Content may not give a period of 0.
//
// Fields: amplitude (world units), period (seconds).
#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace gunsim {

class test : public Behaviour {
 public:
  // ---- Set in the scene ----
  float amplitude = 10;
  float period = 5;

  void onCreate() override;
  void update() override;

 private:
  Vec3 startPos;
};

}  // namespace gunsim
