// pozicija: hangs its object under the muzzle-effect holder, the scene object "FireHold", where it
// stands, so that it moves with the holder from then on.
#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace gunsim {

class pozicija : public Behaviour {
 public:
  void onCreate() override;

 private:
  Ref<Object> player;  // "FireHold"
};

}  // namespace gunsim
