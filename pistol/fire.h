// fire: the muzzle flash of the template "fire"; it only follows the mirrored view on creation.
// Its flash and its removal are the template's own animation.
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
