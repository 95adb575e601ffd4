// moon: the moon-clip button. A press on an emptied open cylinder animates the clip going in and
// asks guncontrol to fill every chamber; from the press on the cylinder counts as full.
// Ignored while the cylinder is closed, a single load runs, or anything was loaded since the
// last ejection.
//
// Routine: "moonwait". Host call: "Vibrate" ("2"). Log line: "vib2".
// Field: moonobj (animator: "moonload", "mooniddle"). Its own sprite is the button.
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/core/Component.h"

namespace gunsim {

class moon : public Behaviour {
 public:
  // ---- Set in the scene ----
  Ref<Object> moonobj;

  void onCreate() override;
  void onPointerDown() override;

  void vibrate2();

  Routine moonwait();

 private:
  Ref<Animator> anime;
};

}  // namespace gunsim
