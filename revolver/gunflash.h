// gunflash: the muzzle flash of a revolver shot. On the shot event it blinks three flash sprites
// (flash2, its own, flash1) over 0.12 s, starts the smoke, and clears the event.
//
// Routine: "firespritewait". Fields: flash1, flash2 (sprites), animeSmoke (animator:
// "smokestart"; particles, if it has them, for the cloud). Its own sprite is the flash shown
// second.
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/core/Component.h"

namespace gunsim {

class gunflash : public Behaviour {
 public:
  // ---- Set in the scene ----
  Ref<Object> flash1;
  Ref<Object> flash2;
  Ref<Object> animeSmoke;

  void onCreate() override;
  void update() override;

  void firesprite();

  Routine firespritewait();

 private:
  Ref<Animator> anime;
};

}  // namespace gunsim
