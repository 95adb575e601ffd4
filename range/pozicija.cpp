/*
 * Looks the holder up by name once, at creation, and moves its object under it.
 */
#include "range/pozicija.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace gunsim {

void pozicija::onCreate() {
  player = world().find("FireHold");
  object().setParent(&player.require(), true);
}

GUNSIM_REGISTER(pozicija) {}

}  // namespace gunsim
