// _startMenu: the main menu's picker. A pointer pick on the handgun or revolver choice (by
// name) sets the kind and takes the menu state to 1 or 2; the classic choice loads the classic
// front end's scene, which leaves the main flow's state as it is.
//
// Fields: revolver, handgun, classic, classicScene. Reads "ClipAudio" (pick sound).
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/components/AudioSource.h"
#include "engine/core/Component.h"

namespace gunsim {

class _startMenu : public Behaviour {
 public:
  Ref<Object> revolver;
  Ref<Object> handgun;
  Ref<Object> classic;       // optional
  std::string classicScene;  // the scene the classic choice loads

  void start() override;
  void update() override;

 private:
  Ref<AudioSource> OnMenuSwitch;
};

}  // namespace gunsim
