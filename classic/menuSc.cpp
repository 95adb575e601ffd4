/*
 * Counts presses and plays the animator state named after the count.
 */
#include "classic/menuSc.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace gunsim {

void menuSc::onCreate() {
  menuint = 0;
  animeMenu = &menuHolder->require<Animator>("animator");
}

void menuSc::onPointerDown() {
  // Tested before adding: 8 still becomes 9, then 9 stays.
  if (menuint <= 8) menuint += 1;
  animeMenu->play(std::to_string(menuint));
}

GUNSIM_REGISTER(menuSc) {
  c.field("menuHolder", &menuSc::menuHolder).field("menuint", &menuSc::menuint);
}

}  // namespace gunsim
