/*
 * Picks the object under each new pointer press and matches its name to a gun part; slide, hammer
 * and trigger start routines that play clips, while the safety lever just flips its flag. The
 * routines share the static count and repetirOn, so a pull does nothing while the slide is back.
 */
#include "pistol/Kontroler.h"

#include <string>

#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace gunsim {

void Kontroler::onCreate() {
  repetirA = animatorOf(repetirObj);
  okidacA = animatorOf(okidac);
  backtrigA = animatorOf(backTrig);
  shake = animatorOf(&object());
}

void Kontroler::update() {
  show(*metakCev, brojmetkova > 0);

  Input& in = world().input();
  if (!in.pointerWentDown()) return;
  Object* hit = world().pick(in.pointerPosition());
  if (!hit) return;
  const std::string name = hit->name();
  if (name == repetirObj->name()) {
    backtrigA->play("backtriger");
    startRoutine(&Kontroler::repetirS);
  }
  // These tests are not exclusive, so the parts need different names or one touch would work
  // several.
  if (name == backTrig->name()) startRoutine(&Kontroler::backtrigS);
  if (name == okidac->name()) {
    okidacA->play("okidacstop");
    okidacA->play("okidac");  // the pull restarts on every touch
    startRoutine(&Kontroler::okidacS);
    if (brojmetkova > 0) world().instantiate("fire", &object());
  }
  if (name == kocnica->name()) {
    kocnicaOn = !kocnicaOn;
    kocnica->require<Animator>("animator").play(kocnicaOn ? "kocnica" : "kocnicaOff");
  }
}

Routine Kontroler::okidacS() {
  if (repetirOn) co_return;
  if (brojmetkova < 1) {  // empty: the slide goes back and stays
    backtrigA->play("backtriger");
    repetirA->play("start");
    co_return;
  }
  // Runs alongside: its last clip starts at 0.05 + 0.15 = 0.2 s, as the slide goes back here; the
  // case follows at 0.3 s.
  startRoutine(&Kontroler::backtrigS);
  co_await seconds(0.2f);
  repetirA->play("start");
  co_await seconds(0.1f);
  // Quick touches overlap; one cartridge must not make two shots.
  if (brojmetkova < 1) co_return;
  // No wait separates the second test from the decrement: with 1 left, the later of two
  // overlapping pulls finds 0 and stops.
  world().instantiate("caura", &object());
  --brojmetkova;
  shake->play("shake");
  repetirA->play("repetir");
}

// One touch, one half-cycle: back throws out a live cartridge, forward a case.
Routine Kontroler::repetirS() {
  // Flipped first, so the branch acts on the new position: from 5 cartridges, back leaves 4 and
  // forward keeps 4.
  repetirOn = !repetirOn;
  if (repetirOn) {
    repetirA->play("start");
    if (brojmetkova > 0) {
      world().instantiate("metak", &object());
      --brojmetkova;
    }
  } else {
    world().instantiate("caura", &object());
    repetirA->play("repetir");
  }
  co_return;
}

// The body returns to "iddle" at 0.2 s, before the same shot's "shake" at 0.3 s.
Routine Kontroler::backtrigS() {
  backtrigA->play("backtriger");
  co_await seconds(0.05f);
  backtrigA->play("backtrigerStop");
  co_await seconds(0.15f);
  backtrigA->play("backtriger");
  shake->play("iddle");
}

GUNSIM_REGISTER(Kontroler) {
  c.field("metakCev", &Kontroler::metakCev)
      .field("repetirObj", &Kontroler::repetirObj)
      .field("backTrig", &Kontroler::backTrig)
      .field("okidac", &Kontroler::okidac)
      .field("kocnica", &Kontroler::kocnica);
  c.routine("okidacS", &Kontroler::okidacS)
      .routine("repetirS", &Kontroler::repetirS)
      .routine("backtrigS", &Kontroler::backtrigS);
  c.statik("brojmetkova", &Kontroler::brojmetkova)
      .statik("repetirOn", &Kontroler::repetirOn)
      .statik("kocnicaOn", &Kontroler::kocnicaOn);
}

}  // namespace gunsim
