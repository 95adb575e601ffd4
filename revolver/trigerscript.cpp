#include "revolver/trigerscript.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "panel/guicontrol.h"
#include "revolver/backtriger.h"
#include "revolver/chamber3d.h"
#include "revolver/guncontrol.h"
#include "revolver/lockSC.h"

namespace gunsim {

void trigerscript::onCreate() {
  animeTrigger = &triggerObj->require<Animator>("animator");
  invoke("provereFlash", 0.3f);
}

// The classic flow has no control panel, and no permission to check.
void trigerscript::provereFlash() {
  if (guicontrol::Instance) guicontrol::Instance->provereZaFlash();
}

void trigerscript::onPointerDown() {
  chamber3d::spinTap = false;
  TrigerAudio->play();
  // Each pull runs its own wait, so quick pulls each fire and each turn the cylinder.
  startRoutine(&trigerscript::triggerWait);
  backtriger::backtrig1 = true;
  animeTrigger->play("triggeranim");
}

Routine trigerscript::triggerWait() {
  co_await seconds(0.09f);
  guncontrol::metakminustrig = true;
  backtriger::backtrig1 = false;
  // After hand cocking the cylinder has already turned; an open one does not turn.
  if (!backtriger::cock && !lockSC::locktrig &&
      (guncontrol::bulletnumber == 5 || guncontrol::bulletnumber == 6))
    guncontrol::stepBack();
}

void trigerscript::onPointerUp() {
  animeTrigger->play("triggeriddle");
}

void trigerscript::TrigerRevolverGUI() {
  startRoutine(&trigerscript::trigWait);
}

Routine trigerscript::trigWait() {
  onPointerDown();
  co_await seconds(0.5f);
  animeTrigger->play("triggeriddle");
}

GUNSIM_REGISTER(trigerscript) {
  c.field("triggerObj", &trigerscript::triggerObj).field("TrigerAudio", &trigerscript::TrigerAudio);
  c.message("TrigerRevolverGUI", &trigerscript::TrigerRevolverGUI)
      .message("provereFlash", &trigerscript::provereFlash);
  c.routine("triggerWait", &trigerscript::triggerWait).routine("trigWait", &trigerscript::trigWait);
}

}  // namespace gunsim
