/*
 * Turns touches on the wheel screen, and the key messages that stand in for them, into changes of
 * static state shared with thegame and menuSpin. Each frame update first sets the look and reach
 * of the buttons from thegame::menuBool, then passes each touch with the object under the pointer
 * to buttons and, unless the panel is open, to wheel. Swipes, arrows and keys meet in stepN and
 * stepP, which keep the wheel's rotation and the chosen number in step. Nothing here switches
 * screens itself: it sets menuInt or _sceneLoad and leaves the rest to their readers.
 */
#include "classic/touchMenu.h"

#include <cmath>
#include <string>

#include "classic/menuSpin.h"
#include "classic/thegame.h"
#include "engine/base/Log.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Collider.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "services/HostActivity.h"

namespace gunsim {

namespace {

void tint(Object& button, Color color) {
  button.require<SpriteRenderer>("sprite").color = color;
}

}  // namespace

void touchMenu::onCreate() {
  click = &object().require<AudioSource>("audio source (the click)");
}

// Disabling the colliders keeps the grayed buttons from being picked. The settings button is left
// out of that loop, since a touch on it must still be able to close the panel.
void touchMenu::update() {
  // The tint is set anew every frame, so a touched button is yellow for one frame only.
  const bool settingsOpen = thegame::menuBool;
  tint(*settingsObj, settingsOpen ? Color::gray() : Color::white());
  for (const Ref<Object>* button : {&homeObj, &leftObj, &rightObj, &shareObj, &rateObj}) {
    tint(**button, settingsOpen ? Color::gray() : Color::white());
    (*button)->require<BoxCollider>("box collider").setEnabled(!settingsOpen);
  }

  // Every touch is judged where the primary pointer is.
  World& w = world();
  const Input& in = w.input();
  for (const Touch& touch : in.touches()) {
    Object* hit = w.pick(in.pointerPosition());
    if (!hit) continue;
    buttons(touch, *hit);
    // The flag is read again here, not taken from settingsOpen, because buttons may just have
    // opened the panel; the wheel must then ignore the touches left in this frame.
    if (thegame::menuBool) continue;
    if (hit->name() == menu2->name()) wheel(touch);
  }
}

// Share and rate act as the touch begins; the arrows and home as it ends.
void touchMenu::buttons(const Touch& touch, const Object& hit) {
  // Buttons are told apart by object name, so the names of the objects set in the scene must
  // differ from one another.
  const std::string& name = hit.name();
  const TouchPhase phase = touch.phase;
  if (name == shareObj->name()) handOver(*shareObj, "share", phase);
  if (name == rateObj->name()) handOver(*rateObj, "rate", phase);
  if (name == rightObj->name()) arrow(*rightObj, true, phase);
  if (name == leftObj->name()) arrow(*leftObj, false, phase);
  // The title is asked for only when the touch ends over this button; sliding off it before
  // letting go leaves the screen as it is.
  if (name == homeObj->name()) {
    if (phase == TouchPhase::Began) {
      tint(*homeObj, Color::yellow());
      click->play();
    } else if (phase == TouchPhase::Ended) {
      tint(*homeObj, Color::white());
      thegame::menuInt = 1;
    }
  }
  // Acting on Began alone makes one touch switch the panel once, however many frames it lasts.
  if (name == settingsObj->name() && phase == TouchPhase::Began) switchSettings();
}

void touchMenu::handOver(Object& button, const char* method, TouchPhase phase) {
  if (phase == TouchPhase::Began) {
    tint(button, Color::yellow());
    hostCall(world(), method, {""});
  } else if (phase == TouchPhase::Ended) {
    tint(button, Color::white());
  }
}

// The click comes at the start of the touch, the step at its end. Since update passes on only the
// object under the pointer, a finger that slides off the arrow before lifting causes no step.
void touchMenu::arrow(Object& button, bool forward, TouchPhase phase) {
  if (phase == TouchPhase::Began) {
    tint(button, Color::yellow());
    click->play();
    return;
  }
  if (phase != TouchPhase::Ended) return;
  tint(button, Color::white());
  if (thegame::vibrateB) {
    Log::info("vib2");
    hostCall(world(), "Vibrate", {"2"});
  }
  forward ? stepN() : stepP();
}

// The swipe's points are kept only while the pointer is over the wheel; it is judged as the
// touch ends there.
void touchMenu::wheel(const Touch& touch) {
  const Vec3 at{touch.position.x, touch.position.y, 0};
  switch (touch.phase) {
    case TouchPhase::Began:
      fp = lp = at;
      break;
    case TouchPhase::Moved:
      lp = at;
      break;
    case TouchPhase::Ended: {
      // The end of the touch does not update lp, so the swipe runs from the first point to the
      // last Moved one. With dragDistance 50, fp (300, 200) and lp (220, 190), dx is -80 and dy is
      // -10: a swipe to the left, so stepN. A movement of exactly 50 still counts as a tap.
      const float dx = lp.x - fp.x, dy = lp.y - fp.y;
      if (std::fabs(dx) > dragDistance || std::fabs(dy) > dragDistance) {
        // A mostly vertical swipe, or a diagonal one, does nothing.
        if (std::fabs(dx) > std::fabs(dy)) lp.x > fp.x ? stepP() : stepN();
      } else {
        menuSpin::_sceneLoad = true;
        click->play();
      }
      break;
    }
    case TouchPhase::Stationary:
      break;
  }
}

// Ten steps of 36 add 360, one full round of the ten revolvers. Only sceneInt wraps, from 10 to 1;
// the rotation goes on growing, so the two must be changed together.
void touchMenu::stepN() {
  menuSpin::rotacijaFloat += 36;
  thegame::sceneInt = thegame::sceneInt >= 10 ? 1 : thegame::sceneInt + 1;
}

// Mirror of stepN: 1 wraps to 10, and so does the initial 0.
void touchMenu::stepP() {
  menuSpin::rotacijaFloat -= 36;
  thegame::sceneInt = thegame::sceneInt <= 1 ? 10 : thegame::sceneInt - 1;
}

// ---- Keys ------------------------------------------------------------------------------------

void touchMenu::next() {
  // Keys do not pass through update, so each key method but switchSettings has to test the
  // settings flag itself.
  if (!thegame::menuBool) stepN();
}

void touchMenu::previous() {
  if (!thegame::menuBool) stepP();
}

void touchMenu::open() {
  if (thegame::menuBool) return;
  menuSpin::_sceneLoad = true;
  click->play();
}

void touchMenu::home() {
  if (thegame::menuBool) return;
  click->play();
  thegame::menuInt = 1;
}

// The panel closes itself once the flag falls.
void touchMenu::switchSettings() {
  click->play();
  if (thegame::menuBool) {
    thegame::menuBool = false;
  } else {
    // The flag is raised after the panel is made, so if making it throws, the menu does not stay
    // locked.
    world().instantiate("Settings");
    thegame::menuBool = true;
  }
}

GUNSIM_REGISTER(touchMenu) {
  c.field("dragDistance", &touchMenu::dragDistance)
      .field("menu2", &touchMenu::menu2)
      .field("homeObj", &touchMenu::homeObj)
      .field("settingsObj", &touchMenu::settingsObj)
      .field("leftObj", &touchMenu::leftObj)
      .field("rightObj", &touchMenu::rightObj)
      .field("shareObj", &touchMenu::shareObj)
      .field("rateObj", &touchMenu::rateObj);
  c.message("next", &touchMenu::next)
      .message("previous", &touchMenu::previous)
      .message("open", &touchMenu::open)
      .message("home", &touchMenu::home)
      .message("switchSettings", &touchMenu::switchSettings);
  // Must name the same template that switchSettings instantiates.
  c.instantiates({"Settings"});
}

}  // namespace gunsim
