// metakload: the single-cartridge loader button. A press on the open cylinder animates one
// cartridge going in and holds guncontrol's load request up for 1 s; guncontrol loads the next
// empty chamber when it falls. Ignored while the cylinder is closed, counts as full, or takes a
// moon clip.
//
// Routine: "metakwait". Field: metakobj (animator: "metakload", "iddle"). Its own sprite is the
// button.
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/core/Component.h"

namespace gunsim {

class metakload : public Behaviour {
 public:
  // ---- Set in the scene ----
  Ref<Object> metakobj;

  void onCreate() override;
  void onPointerDown() override;

  Routine metakwait();

 private:
  Ref<Animator> anime;
};

}  // namespace gunsim
