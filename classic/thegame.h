// thegame: the classic front end's screen machine and its shared state. For now only the state
// the revolver reads and sets; the screens, the settings panel and the loading cover come with
// the rest of the classic flow.
#pragma once

#include "engine/core/Component.h"

namespace gunsim {

class thegame : public Behaviour {
 public:
  // The player has ejected a revolver's cases in this run; while false the revolver may show
  // its loading help. Cleared again when a thegame is created.
  static inline bool runonce = false;
};

}  // namespace gunsim
