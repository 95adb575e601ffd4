/*
 * Runs once, at creation: keeps one revolver by thegame::sceneInt, turns the others off and hangs
 * the flash on the kept one's muzzle child.
 */
#include "range/heldRevolver.h"

#include "classic/thegame.h"
#include "engine/base/Error.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace gunsim {

void heldRevolver::onCreate() {
  if (revolvers.empty())
    throw GameError("heldRevolver of " + object().name() + " has no revolvers");
  const int count = static_cast<int>(revolvers.size());
  // sceneInt counts from 1, hence the k - 1 below: with 10 revolvers, 10 keeps revolvers[9], while
  // 0 or 11 falls back to 1.
  const int chosen = thegame::sceneInt >= 1 && thegame::sceneInt <= count ? thegame::sceneInt : 1;
  for (int k = 1; k <= count; ++k) revolvers[k - 1]->setActive(k == chosen);
  Object& gun = *revolvers[chosen - 1];
  Object* mark = gun.child(muzzle);
  if (!mark) throw GameError("revolver " + gun.name() + " has no child " + muzzle);
  flash->setParent(mark, false);
  flash->transform().setLocalPosition({});
}

GUNSIM_REGISTER(heldRevolver) {
  c.field("revolvers", &heldRevolver::revolvers)
      .field("muzzle", &heldRevolver::muzzle)
      .field("flash", &heldRevolver::flash);
}

}  // namespace gunsim
