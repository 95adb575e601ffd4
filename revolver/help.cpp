/*
 * Limits the life of the object it sits on through a single timed routine, started at creation.
 */
#include "revolver/help.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace gunsim {

void help::onCreate() {
  startRoutine(&help::startHelp);
}

Routine help::startHelp() {
  co_await seconds(2.0f);
  world().destroy(object());
}

GUNSIM_REGISTER(help) {
  c.routine("startHelp", &help::startHelp);
}

}  // namespace gunsim
