#include "game/_startMenu.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/_gameControl.h"

namespace gunsim {

void _startMenu::start() {
  OnMenuSwitch = world().find("ClipAudio")->get<AudioSource>();
}

// Choices are known by name, so any object of a choice's name counts as that choice; the
// handgun check comes second and wins when both names match.
void _startMenu::update() {
  Input& in = world().input();
  if (!in.pointerWentDown()) return;
  Object* hit = world().pick(in.pointerPosition());
  if (!hit) return;
  if (hit->name() == revolver->name()) {
    _gameControl::revoBool = true;
    _gameControl::menuInt = 2;
    OnMenuSwitch->play();
  }
  if (hit->name() == handgun->name()) {
    _gameControl::revoBool = false;
    _gameControl::menuInt = 1;
    OnMenuSwitch->play();
  }
  if (classic && hit->name() == classic->name()) {
    OnMenuSwitch->play();
    world().loadScene(classicScene);
  }
}

GUNSIM_REGISTER(_startMenu) {
  c.field("revolver", &_startMenu::revolver)
      .field("handgun", &_startMenu::handgun)
      .field("classic", &_startMenu::classic)
      .field("classicScene", &_startMenu::classicScene);
}

}  // namespace gunsim
