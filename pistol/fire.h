// fire: the muzzle flash of the template "fire"; it only follows the mirrored view on creation.
// Its flash is the template's own animation; unisti on the template removes it.
//
// Reads: _gameControl.mirror.
#pragma once

#include "engine/core/Component.h"

namespace gunsim {

class fire : public Behaviour {
 public:
  void onCreate() override;
};

}  // namespace gunsim
