/*
 * Flips the flash horizontally at creation; a later change of the mirror setting doesn't reach it.
 */
#include "pistol/fire.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/_gameControl.h"

namespace gunsim {

void fire::onCreate() {
  object().transform().setLocalScale({_gameControl::mirror ? -1.0f : 1.0f, 1, 1});
}

GUNSIM_REGISTER(fire) {}

}  // namespace gunsim
