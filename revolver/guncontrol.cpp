/*
 * Turns requests raised by other behaviours into changes to the revolver's chambers. Every frame
 * update() reads four static flags and starts a load, a trigger pull, a refill or an ejection; all
 * but the pull finish in routines that wait. Loads and pulls meet in ugao(), which works on
 * chamber metakid / 60 and reads `fire` to tell them apart, so `fire` must be set before the call.
 * A live shot goes on through flash(), which can start the refill by itself.
 */
#include "revolver/guncontrol.h"

#include <array>
#include <string>

#include "classic/thegame.h"
#include "engine/base/Log.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/_gameControl.h"
#include "panel/guicontrol.h"
#include "pistol/shakeRotate.h"
#include "revolver/backtriger.h"
#include "revolver/lockSC.h"
#include "services/HostActivity.h"
#include "services/_gplay.h"

namespace gunsim {

namespace {

SpriteRenderer& sprite(Object& o) {
  return o.require<SpriteRenderer>("sprite");
}

constexpr Color kSingleLoadTint{100, 100, 100, 1};  // passed on unclamped

// Every model keeps six chamber records, a five-chamber one too.
constexpr int kRecords = 6;
using ChamberObjects = std::array<const Ref<Object>*, kRecords>;

// Where chamber k stands among the six; any other number is an error that names it.
size_t recordOf(int k) {
  if (k < 1 || k > kRecords)
    throw GameError("no chamber " + std::to_string(k) + ": a cylinder keeps chambers 1 to 6");
  return static_cast<size_t>(k - 1);
}

Object& chamberObject(const ChamberObjects& set, int k) {
  return set[recordOf(k)]->require();
}

}  // namespace

// The table holds addresses of statics, so the reference returned outlives the table, and a write
// through it changes the shared state.
int& guncontrol::bulletState(int k) {
  const std::array<int*, kRecords> states = {&bullet1State, &bullet2State, &bullet3State,
                                             &bullet4State, &bullet5State, &bullet6State};
  return *states[recordOf(k)];
}

// Position 60 wraps to the last chamber: 300 on five chambers, 360 on six.
void guncontrol::stepBack() {
  metakid = metakid > 60 ? metakid - 60 : 60 * bulletnumber;
}

// Wraps at 360 whatever the chamber count, so on five chambers 300 becomes 360. That stands for
// chamber 1 there: ugao() folds it to 60, and stepBack() from it gives 300, chamber 5.
void guncontrol::stepForward() {
  metakid = metakid >= 360 ? 60 : metakid + 60;
}

// The braced table is a temporary that lives until the call ends; the object itself comes back, so
// nothing refers to the table afterwards.
Object& guncontrol::metak(int k) const {
  return chamberObject({&metak1, &metak2, &metak3, &metak4, &metak5, &metak6}, k);
}
Object& guncontrol::buletUsed(int k) const {
  return chamberObject(
      {&buletUsed1, &buletUsed2, &buletUsed3, &buletUsed4, &buletUsed5, &buletUsed6}, k);
}
Object& guncontrol::bullet(int k) const {
  return chamberObject({&bullet1, &bullet2, &bullet3, &bullet4, &bullet5, &bullet6}, k);
}
Object& guncontrol::shell(int k) const {
  return chamberObject({&shell1, &shell2, &shell3, &shell4, &shell5, &shell6}, k);
}

// A new revolver always starts empty; the position, the mode and the requests carry over.
void guncontrol::onCreate() {
  object().setTag("GUNS");
  metakint = 0;
  brojac = 0;
  bulletnumber = bulletnumberInt;
  for (int k = 1; k <= kRecords; ++k) {
    show(metak(k), false);
    show(buletUsed(k), false);
    show(bullet(k), false);
    show(shell(k), false);
  }
  // The states are static: left alone, a cartridge from the previous revolver would still fire
  // from a chamber drawn empty.
  for (int k = 1; k <= kRecords; ++k) bulletState(k) = 0;
}

void guncontrol::update() {
  if (metakplustrig) metakplus();
  if (metakminustrig) metakminus();
  if (moontrig) moon();
  if (emptytrig) empty();
}

// ---- Loading one cartridge -------------------------------------------------------------------

// Restarted every frame while the loader holds its flag up, so it loads once, after it falls.
void guncontrol::metakplus() {
  fire = false;
  stopRoutine(&guncontrol::metakwait);
  startRoutine(&guncontrol::metakwait);
}

Routine guncontrol::metakwait() {
  co_await nextFrame();
  // The position moves on before the chamber is looked at, so an empty cylinder at 60 takes its
  // first cartridge in chamber 2 and its last in chamber 1. From 300 the next position is 60 on
  // five chambers but 360 on six. Any other chamber count loads nothing.
  if (bulletnumber == 5) {
    metakid = metakid >= 300 ? 60 : metakid + 60;
  } else if (bulletnumber == 6) {
    metakid = metakid > 300 ? 60 : metakid + 60;
  } else {
    co_return;
  }
  ugao();
}

// ---- The trigger -----------------------------------------------------------------------------

// The position was already moved by the trigger or the hammer.
void guncontrol::metakminus() {
  // Lowered first, so one request gives one pull, even when the open cylinder ends it early.
  metakminustrig = false;
  fireend = false;
  if (lockSC::locktrig) {
    startRoutine(&guncontrol::ShakeDryShot);
    return;
  }
  fire = true;
  // The pull spends a hand-cocked hammer. With cock false, backtriger's neutral() snaps it to rest
  // instead of easing it down.
  backtriger::cock = false;
  ugao();
}

// ---- The chamber under the hammer ------------------------------------------------------------

void guncontrol::ugao() {
  unsigned visited = 0;
  ugao(visited);
}

// Corrects the position if needed, then handles one chamber. When loading, an occupied chamber
// moves the position on and the method calls itself, until it finds an empty chamber or meets one
// twice. With chambers 1 and 2 occupied and metakid at 60, the passes go 60, 120, 180 and chamber
// 3 is loaded. When firing, the search is skipped.
void guncontrol::ugao(unsigned& visited) {
  if (metakid == 0) {
    metakid = 60;
    Log::info("0 !?");
    ugao(visited);
    return;
  }
  // Comes from stepForward(), from a load search passing chamber 5, or from a position carried
  // over from a six-chamber revolver.
  if (metakid == 360 && bulletnumberInt != 6) {
    metakid = 60;
    ugao(visited);
    Log::info(" ++");
    return;
  }
  // A position out of range or between chambers does nothing, not even a click. Past this line k
  // is 1 to 6.
  if (metakid < 60 || metakid > 360 || metakid % 60 != 0) return;
  const int k = metakid / 60;
  if (k > bulletnumber)
    throw GameError("no chamber " + std::to_string(k) + " on a cylinder of " +
                    std::to_string(bulletnumber));
  int& state = bulletState(k);

  if (!fire) {
    // Each chamber is looked at once per load, so a full cylinder loads nothing.
    if (visited & (1u << k)) return;
    visited |= 1u << k;
    if (state == 1 || state == 2) {
      // From chamber 5 this gives 360 on either model; on five chambers the next pass turns it
      // into 60. The search through a full cylinder therefore ends where it began.
      metakid = k == 6 ? 60 : metakid + 60;
      ugao(visited);
      // Logged on the way back out of the nested calls, so the chamber passed last is named first.
      // Chamber 3 logs nothing.
      switch (k) {
        case 1:
          Log::info("1 metak ++");
          break;
        case 2:
          Log::info("2 metak ++");
          break;
        case 4:
          Log::info("4 metak ++");
          break;
        case 5:
          Log::info("5 metak ++");
          break;
        case 6:
          Log::info("6 metak +reset+");
          break;
        default:
          break;
      }
      return;
    }
    show(shell(k), true);
    show(metak(k), true);
    show(bullet(k), true);
    // Also replaces the grey an earlier shot left, since ejection hides the sprite without
    // recolouring it.
    sprite(metak(k)).color = kSingleLoadTint;
    state = 1;
    // Shots lower brojac but not metakint: from empty, three loads and one shot leave metakint at
    // 3 and brojac at 2.
    ++metakint;
    ++brojac;
    Puni->play();
    return;
  }

  if (state == 2) {
    Corak->play();
    startRoutine(&guncontrol::ShakeDryShot);
  } else if (state == 1) {
    fireend = true;
    sprite(metak(k)).color = Color::gray();
    show(buletUsed(k), true);
    state = 2;
    Pucanj->play();
    flash();
  } else if (state == 0) {
    CorakPrazni->play();
    startRoutine(&guncontrol::ShakeDryShot);
  }
}

// ---- Shot effects ----------------------------------------------------------------------------

void guncontrol::flash() {
  _gplay::countShot();
  lockSC::BULLETSFORCOM += 1;
  // Lowered before the test below, so the shot that takes it from 1 to 0 starts the refill.
  brojac -= 1;
  // Unlimited ammunition: the cylinder refills itself 1 s after its last live cartridge.
  if (_gameControl::ammo && brojac <= 0) startRoutine(&guncontrol::moonwait);
  shotFlashAndVibrate(world(), flashlightOn(), vibrationOn(), "vib1");
}

bool guncontrol::flashlightOn() {
  return guicontrol::Instance ? guicontrol::Instance->FlashTurnedOn == 1 : thegame::flashB;
}

bool guncontrol::vibrationOn() {
  return guicontrol::Instance ? _gameControl::vibrate : thegame::vibrateB;
}

// ---- Full reload -----------------------------------------------------------------------------

void guncontrol::moon() {
  startRoutine(&guncontrol::moonwait);
}

// Fills all six chamber records whatever the chamber count.
Routine guncontrol::moonwait() {
  // The counter reads full at once, but a pull during the wait still meets the old chamber states.
  brojac = bulletnumber;
  // Lowered before the wait; left up, it would make update() start another refill every frame.
  moontrig = false;
  co_await seconds(1.0f);
  for (int k = 1; k <= kRecords; ++k) {
    show(metak(k), true);
    sprite(metak(k)).color = Color::white();
    show(bullet(k), true);
    show(shell(k), true);
    show(buletUsed(k), false);
  }
  Puni->play();
  // On five chambers record 6 turns live too, but position 360 is folded to 60, so it is not fired
  // and brojac leaves it out.
  for (int k = 1; k <= kRecords; ++k) bulletState(k) = 1;
}

// ---- Ejection --------------------------------------------------------------------------------

// Restarted every frame while the ejector holds its flag up: the first step repeats, the rest
// runs once after the flag falls.
void guncontrol::empty() {
  stopRoutine(&guncontrol::emptywait);
  startRoutine(&guncontrol::emptywait);
}

Routine guncontrol::emptywait() {
  brojac = 0;
  for (int k = 1; k <= kRecords; ++k) show(bullet(k), false);
  co_await seconds(0.07f);
  // Chambers 1 to 5 clear 0.07 s apart and chamber 6 follows, about 6 × 0.07 = 0.42 s after the
  // last restart.
  for (int k = 1; k <= 5; ++k) {
    show(metak(k), false);
    show(buletUsed(k), false);
    co_await seconds(0.07f);
  }
  show(metak(6), false);
  show(buletUsed(6), false);
  // The states hold until the last case is hidden. metakint is not touched here; gunempty zeroes
  // it.
  for (int k = 1; k <= kRecords; ++k) bulletState(k) = 0;
  for (int k = 1; k <= kRecords; ++k) show(shell(k), false);
}

// ---- Dry shake -------------------------------------------------------------------------------

Routine guncontrol::ShakeDryShot() {
  // Passes on shakeRotate's routine instead of awaiting it, so this method is no coroutine itself.
  return shakeRotate::dryShake(0.12f, 0.03f);
}

// Runs before backtriger, gunshake and gunflash: the shot event it raises must reach the hammer
// and the recoil before the flash clears it.
GUNSIM_REGISTER(guncontrol) {
  c.field("Corak", &guncontrol::Corak)
      .field("CorakPrazni", &guncontrol::CorakPrazni)
      .field("Pucanj", &guncontrol::Pucanj)
      .field("Puni", &guncontrol::Puni)
      .field("metak1", &guncontrol::metak1)
      .field("metak2", &guncontrol::metak2)
      .field("metak3", &guncontrol::metak3)
      .field("metak4", &guncontrol::metak4)
      .field("metak5", &guncontrol::metak5)
      .field("metak6", &guncontrol::metak6)
      .field("buletUsed1", &guncontrol::buletUsed1)
      .field("buletUsed2", &guncontrol::buletUsed2)
      .field("buletUsed3", &guncontrol::buletUsed3)
      .field("buletUsed4", &guncontrol::buletUsed4)
      .field("buletUsed5", &guncontrol::buletUsed5)
      .field("buletUsed6", &guncontrol::buletUsed6)
      .field("bullet1", &guncontrol::bullet1)
      .field("bullet2", &guncontrol::bullet2)
      .field("bullet3", &guncontrol::bullet3)
      .field("bullet4", &guncontrol::bullet4)
      .field("bullet5", &guncontrol::bullet5)
      .field("bullet6", &guncontrol::bullet6)
      .field("shell1", &guncontrol::shell1)
      .field("shell2", &guncontrol::shell2)
      .field("shell3", &guncontrol::shell3)
      .field("shell4", &guncontrol::shell4)
      .field("shell5", &guncontrol::shell5)
      .field("shell6", &guncontrol::shell6)
      .field("bulletnumberInt", &guncontrol::bulletnumberInt);
  // Of the two ugao overloads, this registers the one without arguments, which starts a fresh
  // search.
  c.message("ugao", &guncontrol::ugao)
      .message("metakplus", &guncontrol::metakplus)
      .message("metakminus", &guncontrol::metakminus)
      .message("moon", &guncontrol::moon)
      .message("empty", &guncontrol::empty)
      .message("flash", &guncontrol::flash);
  c.routine("metakwait", &guncontrol::metakwait)
      .routine("moonwait", &guncontrol::moonwait)
      .routine("emptywait", &guncontrol::emptywait)
      .routine("ShakeDryShot", &guncontrol::ShakeDryShot);
  c.statik("brojac", &guncontrol::brojac)
      .statik("bullet1State", &guncontrol::bullet1State)
      .statik("bullet2State", &guncontrol::bullet2State)
      .statik("bullet3State", &guncontrol::bullet3State)
      .statik("bullet4State", &guncontrol::bullet4State)
      .statik("bullet5State", &guncontrol::bullet5State)
      .statik("bullet6State", &guncontrol::bullet6State)
      .statik("fire", &guncontrol::fire)
      .statik("fireend", &guncontrol::fireend)
      .statik("metakint", &guncontrol::metakint)
      .statik("metakid", &guncontrol::metakid)
      .statik("metakplustrig", &guncontrol::metakplustrig)
      .statik("metakminustrig", &guncontrol::metakminustrig)
      .statik("moontrig", &guncontrol::moontrig)
      .statik("emptytrig", &guncontrol::emptytrig)
      .statik("bulletnumber", &guncontrol::bulletnumber);
  c.order(10);
}

}  // namespace gunsim
