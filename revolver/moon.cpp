/*
 * Plays the loading of a whole clip at one press. The press swaps the button's sprite for the
 * clip's, raises moontrig and counts the cylinder as full. The routine it starts takes the clip's
 * sprite away again 0.99 s later and lowers moontrig.
 */
#include "revolver/moon.h"

#include "engine/base/Log.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "revolver/guncontrol.h"
#include "revolver/lockSC.h"
#include "services/HostActivity.h"

namespace gunsim {

void moon::onCreate() {
  anime = &moonobj->require<Animator>("animator");
  show(*moonobj, false);
  show(object(), true);
}

// The clip goes only into a cylinder that was emptied.
void moon::onPointerDown() {
  if (!lockSC::locktrig || guncontrol::metakplustrig || guncontrol::metakint > 0) return;
  show(object(), false);
  show(*moonobj, true);
  guncontrol::moontrig = true;
  startRoutine(&moon::moonwait);
  // Once this is above 0, a second press during the wait fails the metakint test and starts no
  // second routine.
  guncontrol::metakint = guncontrol::bulletnumber;
}

Routine moon::moonwait() {
  anime->play("moonload");
  co_await seconds(0.99f);
  show(*moonobj, false);
  anime->play("mooniddle");
  vibrate2();
  guncontrol::moontrig = false;
  show(object(), true);
}

void moon::vibrate2() {
  if (!guncontrol::vibrationOn()) return;
  Log::info("vib2");
  hostCall(world(), "Vibrate", {"2"});
}

GUNSIM_REGISTER(moon) {
  c.field("moonobj", &moon::moonobj);
  c.message("vibrate2", &moon::vibrate2);
  c.routine("moonwait", &moon::moonwait);
}

}  // namespace gunsim
