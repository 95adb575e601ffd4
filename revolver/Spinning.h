// Spinning: the flat view of the cylinder's face. Turns it every frame toward the chamber
// position about the view axis, at the drawn cylinder's rate; a press stops or resumes that.
#pragma once

#include "engine/core/Component.h"

namespace gunsim {

class Spinning : public Behaviour {
 public:
  void update() override;
  void onPointerDown() override;

  void rotate();

 private:
  int rotateChamber = 0;    // target angle, degrees
  bool SpiningBool = true;  // the view follows the position
};

}  // namespace gunsim
