#include "revolver/backtriger.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "revolver/chamber3d.h"
#include "revolver/guncontrol.h"
#include "revolver/lockSC.h"

namespace gunsim {

// cock carries over from an earlier revolver of the run.
void backtriger::onCreate() {
  backtrig1 = false;
}

void backtriger::onPointerDown() {
  chamber3d::spinTap = false;
  if (backtrig1) {
    // Letting down does not turn the cylinder back.
    BTrigerAudio->setPitch(cock ? 0.7f : 1.0f);
    BTrigerAudio->play();
    startRoutine(&backtriger::WaitCock);
    backtrig1 = false;
    return;
  }
  BTrigerAudio->setPitch(1.0f);
  BTrigerAudio->play();
  backtrig1 = true;
  cock = true;
  if (!lockSC::locktrig) guncontrol::stepBack();
}

Routine backtriger::WaitCock() {
  co_await seconds(0.5f);
  cock = false;
}

// After guncontrol's dispatch and before gunflash clears the shot event.
void backtriger::update() {
  if (guncontrol::fireend) return;
  if (backtrig1)
    triggerstart();
  else
    neutral();
}

// The hammer turns about its pin in the frame, so it stays in place when the gun tilts.
void backtriger::triggerstart() {
  Transform& t = object().transform();
  t.setLocalRotation(slerp(t.localRotation(), Quat::axisAngle({0, 0, 1}, 50), 0.4f));
}

// Snaps to rest, unless a hand-cocked hammer is being let down.
void backtriger::neutral() {
  float factor = !cock ? 1.0f : (lockSC::locktrig ? 0.9f : 0.19f);
  Transform& t = object().transform();
  t.setLocalRotation(slerp(t.localRotation(), Quat{}, factor));
}

GUNSIM_REGISTER(backtriger) {
  c.field("BTrigerAudio", &backtriger::BTrigerAudio);
  c.message("triggerstart", &backtriger::triggerstart).message("neutral", &backtriger::neutral);
  c.routine("WaitCock", &backtriger::WaitCock);
  c.statik("backtrig1", &backtriger::backtrig1).statik("cock", &backtriger::cock);
  c.order(20);
}

}  // namespace gunsim
