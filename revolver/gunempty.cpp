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
  // A press while the rod is still out pushes nothing more out.
  if (!guncontrol::emptytrig) takeOut();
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

// What the rod pushes out of this cylinder's chambers, in chamber order: a case where the
// chamber fired, a round where it did not.
void gunempty::takeOut() {
  falling.clear();
  for (int k = 1; k <= guncontrol::bulletnumber; ++k) {
    const int state = guncontrol::bulletState(k);
    if (state == 2) falling.push_back(caseEFF);
    if (state == 1) falling.push_back(roundEFF);
  }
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

// brojac is read on every pass, so the reset in gunwait ends the drops. Each drop lets the next
// case or round fall, so no two land in the same frame.
Routine gunempty::shellwait() {
  for (int k = 1; k <= 6; ++k)
    if (guncontrol::bulletState(k) > 0) ++brojac;
  co_await seconds(0.25f);
  for (int i = 0; i < brojac; ++i) {
    co_await seconds(0.15f);
    Prazni->play();
    if (falling.empty()) continue;
    falling.front()->emit(1);
    falling.erase(falling.begin());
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
