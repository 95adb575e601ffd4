// scene: the tilt range's scene switcher. The back key quits the program; its three buttons,
// picked by name, open the scene of the next build index, the first scene, or "shooting" again.
//
// Fields: scPlus, scMinus, scShoot.
#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace gunsim {

class scene : public Behaviour {
 public:
  // ---- Set in the scene ----
  Ref<Object> scPlus;   // the scene of the next build index
  Ref<Object> scMinus;  // the scene of build index 0
  Ref<Object> scShoot;  // the tilt range

  void update() override;
};

}  // namespace gunsim
