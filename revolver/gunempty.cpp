#include "revolver/gunempty.h"

#include "classic/thegame.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "revolver/guncontrol.h"
#include "revolver/lockSC.h"

namespace gunsim {

void gunempty::onCreate() {
  anime = &gunobj->require<Animator>("animator");
  anime2 = &emptyobj->require<Animator>("animator");
}

void gunempty::onPointerDown() {
  if (!lockSC::locktrig) return;
  // A press while the rod is still out pushes nothing more.
  if (!guncontrol::emptytrig) dropCases();
  guncontrol::emptytrig = true;
  anime->play("gunanime");
  anime2->play("emptyanim");
  thegame::runonce = true;
  SettingsStore& store = world().settings();
  store.setInt("runonceS", 1);
  store.save();
  startRoutine(&gunempty::gunwait);
  startRoutine(&gunempty::shellwait);
}

// What each chamber of this cylinder holds falls out: a case where it fired, a round where not.
void gunempty::dropCases() {
  int fired = 0, live = 0;
  for (int k = 1; k <= guncontrol::bulletnumber; ++k) {
    if (guncontrol::bulletState(k) == 2) ++fired;
    if (guncontrol::bulletState(k) == 1) ++live;
  }
  if (fired > 0) caseEFF->emit(fired);
  if (live > 0) roundEFF->emit(live);
}

// Loading is allowed again once metakint is back to 0, 1.2 s after the press.
Routine gunempty::gunwait() {
  co_await seconds(1.0f);
  guncontrol::emptytrig = false;
  anime->play("gunanime stop");
  anime2->play("emptyanim");
  co_await seconds(0.2f);
  anime2->play("emptystop");
  guncontrol::metakint = 0;
  brojac = 0;
}

// brojac is read on every pass, so the reset in gunwait ends the drops.
Routine gunempty::shellwait() {
  for (int k = 1; k <= 6; ++k)
    if (guncontrol::bulletState(k) > 0) ++brojac;
  co_await seconds(0.25f);
  for (int i = 0; i < brojac; ++i) {
    co_await seconds(0.15f);
    Prazni->play();
  }
}

GUNSIM_REGISTER(gunempty) {
  c.field("Prazni", &gunempty::Prazni)
      .field("gunobj", &gunempty::gunobj)
      .field("emptyobj", &gunempty::emptyobj)
      .field("caseEFF", &gunempty::caseEFF)
      .field("roundEFF", &gunempty::roundEFF);
  c.routine("gunwait", &gunempty::gunwait).routine("shellwait", &gunempty::shellwait);
}

}  // namespace gunsim
