// panelSwitch: opens and closes a panel of the scene (the more-games panel, the key help).
//
// Field: panel. Messages: open, close, toggle.
#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace gunsim {

class panelSwitch : public Behaviour {
 public:
  Ref<Object> panel;

  void open();
  void close();
  void toggle();
};

}  // namespace gunsim
