/*
 * Gives an object a limited life, decided once at creation: a later change of Control::stuck
 * neither starts nor cancels the removal.
 */
#include "classic/unisti.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "pistol/Control.h"

namespace gunsim {

void unisti::onCreate() {
  if (!Control::stuck) startRoutine(&unisti::unistime);
}

Routine unisti::unistime() {
  co_await seconds(1.5f);
  world().destroy(object());
}

GUNSIM_REGISTER(unisti) {
  c.routine("unistime", &unisti::unistime);
}

}  // namespace gunsim
