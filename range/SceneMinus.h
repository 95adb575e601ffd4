// SceneMinus: a button that points the classic flow back at its revolver wheel when pressed.
//
// Writes thegame.menuInt.
#pragma once

#include "engine/core/Component.h"

namespace gunsim {

class SceneMinus : public Behaviour {
 public:
  void onPointerDown() override;
};

}  // namespace gunsim
