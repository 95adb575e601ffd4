// shakeRotate: turns the whole gun toward the commanded tilt every frame. Guns never rotate
// themselves; they write the two statics (a gun tilt) and this behaviour, on the gun's root,
// carries it out. It also tags its object "GUNS", so the panel removes the gun on the way back.
// The dry-fire shake that the pistol and the revolver share is here too.
#pragma once

#include "engine/core/Component.h"

namespace gunsim {

class shakeRotate : public Behaviour {
 public:
  static inline int rotate = 0;            // target tilt, degrees about the view axis
  static inline float rotateFloat = 0.5f;  // share of the remaining angle covered per frame

  // A gun tilt (f, a): both statics written together.
  static void tilt(float factor, int degrees) {
    rotateFloat = factor;
    rotate = degrees;
  }

  // The dry-fire shake, run as a routine of the gun that clicks: tilt (0.15, 1), and after
  // `holdSeconds` of game time back to level with factor `settleFactor`, which then stays.
  static Routine dryShake(float holdSeconds, float settleFactor);

  void onCreate() override;
  void update() override;
};

}  // namespace gunsim
