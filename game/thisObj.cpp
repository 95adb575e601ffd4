#include "game/thisObj.h"

#include "engine/core/Collider.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/_gameControl.h"
#include "game/_gunMenu.h"
#include "panel/guicontrol.h"

namespace gunsim {

void thisObj::onCreate() {
  showSprite(false);
  animObj = object().get<Animator>();
  if (Ref<Object> clip = world().find("ClipAudio")) OnMenuSwitch = clip->get<AudioSource>();
  if (TextObj) TextObjA = TextObj->get<Animator>();
}

// The items stand at one spot: a hidden one must not take the touch meant for the one shown.
void thisObj::showSprite(bool shown) {
  object().require<SpriteRenderer>("sprite").setShown(shown);
  if (auto* collider = object().get<BoxCollider>()) collider->setEnabled(shown);
}

void thisObj::update() {
  bool selected = NumObj == _gameControl::gunNum;
  if (selected) {
    showSprite(true);
  } else if (TextObj->activeSelf()) {
    TextObjA->play("txtiddle");
  }
  TextObj->setActive(selected);
  if (test1 != _gameControl::gunNum) thisObjStart();
}

// A neighbour's animation depends only on where it stands relative to the new selection.
void thisObj::thisObjStart() {
  const int gun = _gameControl::gunNum;
  test1 = gun;
  if (NumObj == gun) {
    showSprite(true);
    animObj->play(_gunMenu::right ? "in" : "enter");
    startRoutine(&thisObj::textWait);
    return;
  }
  if (NumObj == gun + 1) {
    animObj->play("exit");
    startRoutine(&thisObj::inWait);
  } else if (NumObj + 1 == gun) {
    animObj->play("out");
    startRoutine(&thisObj::inWait);
  } else {
    showSprite(false);
  }
}

Routine thisObj::textWait() {
  co_await seconds(0.5f);
  TextObjA->play("txtanim");
}

Routine thisObj::inWait() {
  co_await seconds(0.2f);
  showSprite(false);
}

// Releasing the pointer on any item picks the gun that gunNum names.
void thisObj::onPointerUp() {
  if (guicontrol::settingsBool || world().find("MoregamesPanel")) return;
  OnMenuSwitch->play();
  startRoutine(&thisObj::down);
}

Routine thisObj::down() {
  animObj->play("down");
  co_await seconds(0.25f);
  _gameControl::menuInt = 3;
}

GUNSIM_REGISTER(thisObj) {
  c.field("NumObj", &thisObj::NumObj).field("TextObj", &thisObj::TextObj);
  c.routine("textWait", &thisObj::textWait)
      .routine("inWait", &thisObj::inWait)
      .routine("down", &thisObj::down);
}

}  // namespace gunsim
