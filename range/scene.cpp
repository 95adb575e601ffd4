/*
 * Each frame asks to quit on the back key, then matches a new press by name against the three
 * buttons and loads the scene of the one hit.
 */
#include "range/scene.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"

namespace gunsim {

void scene::update() {
  World& w = world();
  Input& in = w.input();
  // There is no return here, so a press in the same frame is still handled.
  if (in.backKeyWentDown()) w.app().quit();
  if (!in.pointerWentDown()) return;
  Object* hit = w.pick(in.pointerPosition());
  if (!hit) return;
  const std::string& name = hit->name();
  if (name == scPlus->name()) w.loadScene(w.sceneIndex() + 1);
  if (name == scMinus->name()) w.loadScene(0);
  if (name == scShoot->name()) w.loadScene("shooting");
}

GUNSIM_REGISTER(scene) {
  c.field("scPlus", &scene::scPlus)
      .field("scMinus", &scene::scMinus)
      .field("scShoot", &scene::scShoot);
}

}  // namespace gunsim
