/*
 * Requests a screen change by storing 2 in thegame::menuInt on press.
 */
#include "range/SceneMinus.h"

#include "classic/thegame.h"
#include "engine/core/Registry.h"

namespace gunsim {

void SceneMinus::onPointerDown() {
  thegame::menuInt = 2;
}

GUNSIM_REGISTER(SceneMinus) {}

}  // namespace gunsim
