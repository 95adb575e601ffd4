// gunshake: the revolver's recoil. On the shot event it plays "gunshake" on the gun's animator
// and "iddlegun" 0.2 s later.
//
// Routine: "gunshakewait".
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/core/Component.h"

namespace gunsim {

class gunshake : public Behaviour {
 public:
  void onCreate() override;
  void update() override;

  Routine gunshakewait();

 private:
  Ref<Animator> animeshake;
};

}  // namespace gunsim
