// _gunMenu: the browser of a gun menu. Keeps _gameControl.gunNum within 1..elements every frame
// and steps it forward or back with wrap-around.
//
// Handlers: gunPlus, gunMinus (the menu's forward and back controls). Field: elements.
#pragma once

#include "engine/core/Component.h"

namespace gunsim {

class _gunMenu : public Behaviour {
 public:
  static inline bool right = false;  // direction of the last step: true forward

  int elements = 0;  // guns of this menu's kind, numbered 1..elements

  void update() override;
  void gunPlus();
  void gunMinus();
};

}  // namespace gunsim
