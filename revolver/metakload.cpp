#include "revolver/metakload.h"

#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "revolver/guncontrol.h"
#include "revolver/lockSC.h"

namespace gunsim {

void metakload::onCreate() {
  anime = &metakobj->require<Animator>("animator");
  show(*metakobj, false);
  show(object(), true);
}

void metakload::onPointerDown() {
  if (guncontrol::metakint == guncontrol::bulletnumber || !lockSC::locktrig || guncontrol::moontrig)
    return;
  guncontrol::metakplustrig = true;
  show(object(), false);
  // A press within the second starts the wait over: quick presses load one chamber.
  stopRoutine(&metakload::metakwait);
  anime->play("metakload");
  show(*metakobj, true);
  startRoutine(&metakload::metakwait);
}

// guncontrol loads in the first frame after the flag falls.
Routine metakload::metakwait() {
  co_await seconds(1.0f);
  show(*metakobj, false);
  anime->play("iddle");
  show(object(), true);
  guncontrol::metakplustrig = false;
}

GUNSIM_REGISTER(metakload) {
  c.field("metakobj", &metakload::metakobj);
  c.routine("metakwait", &metakload::metakwait);
}

}  // namespace gunsim
