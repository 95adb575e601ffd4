// trigerscript: the revolver's trigger, on the object "trigger" (the panel's fire button sends
// it "onPointerDown" and "onPointerUp"). A pull draws the hammer back and, 0.09 s later, lets it
// fall and raises the trigger request; with the hammer down and the cylinder closed it turns the
// cylinder one chamber first (double action).
//
// Routines: "triggerWait", "trigWait". 0.3 s after creation the control panel, where there is
// one, checks the camera permission again (guicontrol.Instance.provereZaFlash()).
// Fields: triggerObj (animator: "triggeranim", "triggeriddle"), TrigerAudio.
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/core/Component.h"

namespace gunsim {

class trigerscript : public Behaviour {
 public:
  // ---- Set in the scene ----
  Ref<Object> triggerObj;
  Ref<AudioSource> TrigerAudio;

  void onCreate() override;
  void onPointerDown() override;
  void onPointerUp() override;

  // For a panel control: a pull, and the trigger back at rest 0.5 s later.
  void TrigerRevolverGUI();
  // The flashlight of a shot needs the camera permission; the panel checks it again.
  void provereFlash();

  Routine triggerWait();
  Routine trigWait();

 private:
  Ref<Animator> animeTrigger;
};

}  // namespace gunsim
