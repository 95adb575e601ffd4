// unisti: removes its object 1.5 s after it is made, unless the pistol is jammed at that moment
// (then it stays, as a case stuck in the port must).
//
// Routine: "unistime". Reads Control.stuck.
#pragma once

#include "engine/core/Component.h"

namespace gunsim {

class unisti : public Behaviour {
 public:
  void onCreate() override;
  Routine unistime();
};

}  // namespace gunsim
