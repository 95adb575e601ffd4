// Settings: the classic settings panel, laid over the wheel or the gun holder. It slides in, shows
// a check mark for vibration and one for the flashlight that a touch switches, and slides out and
// goes 0.5 s after it is closed: by its exit button, or by anyone clearing thegame.menuBool (the
// back key, the button that opened it).
//
// Fields: obj1 (vibration mark), obj2 (flashlight mark), exitObj. Its own animator: "start",
// "exit". Messages (the panel's keys): switchVibration, switchFlash, close. Routine: "exitwait".
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/core/Component.h"

namespace gunsim {

class Settings : public Behaviour {
 public:
  // ---- Set in the scene ----
  Ref<Object> obj1;
  Ref<Object> obj2;
  Ref<Object> exitObj;

  void onCreate() override;
  void update() override;

  void switchVibration();
  void switchFlash();
  void close();
  Routine exitwait();

 private:
  void showMarks();

  Ref<Animator> menuSlide;
  bool closing = false;
};

}  // namespace gunsim
