// menuSc: steps an animator through numbered states, one a press: "1", "2", … "9", and "9" again
// from then on (the title's tip card turns its pages so).
//
// Fields: menuHolder (animator), menuint.
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/core/Component.h"

namespace gunsim {

class menuSc : public Behaviour {
 public:
  // ---- Set in the scene ----
  Ref<Object> menuHolder;
  int menuint = 0;

  void onCreate() override;
  void onPointerDown() override;

 private:
  Ref<Animator> animeMenu;
};

}  // namespace gunsim
