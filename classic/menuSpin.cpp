#include "classic/menuSpin.h"

#include "classic/thegame.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace gunsim {

void menuSpin::onCreate() {
  sidePanels.follow(world(), *guiObj, *guiObjDesno);
  rotationTime = 1;
  rotacijaFloat = thegame::sceneInt * 36;
  splash = true;
  _sceneLoad = false;
  thegame::loaded = true;
}

// The turn is a fraction per frame, not per second, as the wheel always eased. The panels follow
// a window that changes shape.
void menuSpin::update() {
  sidePanels.follow(world(), *guiObj, *guiObjDesno);
  Transform& t = object().transform();
  const Quat target = Quat::axisAngle({0, 0, 1}, static_cast<float>(rotacijaFloat));
  t.setRotation(slerp(t.rotation(), target, rotationTime));
  if (_sceneLoad) {
    _sceneLoad = false;
    startRoutine(&menuSpin::SceneLoad);
  }
  if (splash) {
    splash = false;
    startRoutine(&menuSpin::StartSplash);
  }
}

// Steps made meanwhile add to the running target, so the spin ends on the newly chosen revolver.
Routine menuSpin::StartSplash() {
  rotationTime = 0.35f;
  for (int i = 0; i < 10; ++i) {
    rotacijaFloat += 36;
    co_await seconds(0.05f);
  }
}

Routine menuSpin::SceneLoad() {
  thegame::menuInt = 3;
  co_return;
}

GUNSIM_REGISTER(menuSpin) {
  c.field("guiObj", &menuSpin::guiObj)
      .field("guiObjDesno", &menuSpin::guiObjDesno)
      .field("rotationTime", &menuSpin::rotationTime);
  c.routine("StartSplash", &menuSpin::StartSplash).routine("SceneLoad", &menuSpin::SceneLoad);
  c.statik("_sceneLoad", &menuSpin::_sceneLoad).statik("rotacijaFloat", &menuSpin::rotacijaFloat);
}

}  // namespace gunsim
