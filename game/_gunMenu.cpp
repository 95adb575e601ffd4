/*
 * Wraps the shared gun number at both ends of the menu's list, on its own steps and, each frame,
 * after steps made elsewhere: with 7 elements, 0 becomes 7 and 8 becomes 1.
 */
#include "game/_gunMenu.h"

#include "engine/base/Log.h"
#include "engine/core/Registry.h"
#include "game/_gameControl.h"

namespace gunsim {

static void logGunNum() {
  Log::info("_gameControl.gunNum  je   " + std::to_string(_gameControl::gunNum));
}

// The random start number and the panel's unbounded steps are brought into range here.
void _gunMenu::update() {
  if (_gameControl::gunNum <= 0) _gameControl::gunNum = elements;
  if (_gameControl::gunNum > elements) _gameControl::gunNum = 1;
}

void _gunMenu::gunPlus() {
  // Set before the number moves, because the menu items read it to choose their entry animation.
  right = true;
  if (_gameControl::gunNum < elements) {
    _gameControl::gunNum += 1;
    logGunNum();
  } else {
    _gameControl::gunNum = 1;
  }
}

void _gunMenu::gunMinus() {
  right = false;
  if (_gameControl::gunNum < 2) {
    _gameControl::gunNum = elements;
  } else {
    _gameControl::gunNum -= 1;
    logGunNum();
  }
}

GUNSIM_REGISTER(_gunMenu) {
  c.field("elements", &_gunMenu::elements);
  c.message("gunPlus", &_gunMenu::gunPlus).message("gunMinus", &_gunMenu::gunMinus);
  c.statik("right", &_gunMenu::right);
}

}  // namespace gunsim
