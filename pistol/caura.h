// caura: the ejected case of the template "caura". On creation it picks one of three flight
// animations and plays its landing sound 0.6 s later. A case made during a jam shows "Stuck"
// instead and removes itself once the jam is cleared.
//
// Reads: Control.stuck, _gameControl.mirror, _gameControl.slowmo.
// Expects: an animator with "caura", "caura2", "caura3", "Stuck" and an audio source on its own
// object.
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/core/Component.h"

namespace gunsim {

class caura : public Behaviour {
 public:
  int randomNum = 3;  // the flight picked at creation, 1 to 3

  void onCreate() override;
  void update() override;

  Routine cauraWait();

 private:
  bool yes = false;  // made during a jam, waiting for it to clear
  Ref<Animator> animacija;
};

}  // namespace gunsim
