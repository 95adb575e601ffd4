/*
 * Reads the shot event once per frame, starts the recoil animation and leaves the return to rest
 * to a timed routine; the event itself stays up for gunflash to clear.
 */
#include "revolver/gunshake.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "revolver/guncontrol.h"

namespace gunsim {

void gunshake::onCreate() {
  animeshake = &object().require<Animator>("animator");
}

// Before gunflash, which clears the shot event.
void gunshake::update() {
  if (!guncontrol::fireend) return;
  animeshake->play("gunshake");
  startRoutine(&gunshake::gunshakewait);
}

Routine gunshake::gunshakewait() {
  co_await seconds(0.2f);
  animeshake->play("iddlegun");
}

GUNSIM_REGISTER(gunshake) {
  c.routine("gunshakewait", &gunshake::gunshakewait);
  c.order(30);
}

}  // namespace gunsim
