// help: the loading help prompt (the template "HelpMe"). Removes its own object two seconds
// after it appears.
//
// Routine: "startHelp".
#pragma once

#include "engine/core/Component.h"

namespace gunsim {

class help : public Behaviour {
 public:
  void onCreate() override;

  Routine startHelp();
};

}  // namespace gunsim
