#include "classic/unisti.h"

#include "engine/content/Registry.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "pistol/Control.h"

namespace gunsim {

void unisti::onCreate() {
  if (!Control::stuck) startRoutine(unistime(), "unistime");
}

Routine unisti::unistime() {
  co_await seconds(1.5f);
  world().destroy(object());
}

GUNSIM_REGISTER(unisti) {
  c.routine("unistime", &unisti::unistime);
}

}  // namespace gunsim
