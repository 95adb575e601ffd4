#include "revolver/lockSC.h"

#include "classic/thegame.h"
#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/_gameControl.h"
#include "revolver/guncontrol.h"
#include "services/HostActivity.h"

namespace gunsim {

void lockSC::onCreate() {
  stopHelp = false;
  locktrig = false;
  anime = &chamberObj->require<Animator>("animator");
  lockanime = &object().require<Animator>("animator");
}

void lockSC::onPointerDown() {
  if (locktrig)
    close();
  else
    open();
}

// A model with no variant flag plays the sound and turns, but never opens.
void lockSC::open() {
  startRoutine(&lockSC::NeedHelp);
  BurenceOtv->play();
  // The first load steps forward again.
  guncontrol::metakid = guncontrol::metakid <= 60 ? 60 : guncontrol::metakid - 60;
  if (lockColt) {
    locktrig = true;
    lockanime->play("lockstart");
  }
  if (lockSlide) {
    locktrig = true;
    lockanime->play("lockstart");
    anime->play("chamberstop");
  }
  if (lockRotate) {
    locktrig = true;
    anime->play("chamberstop");
    lockanime->play("lockrotate");
  }
  reklamaStart(world());
}

void lockSC::close() {
  stopRoutine(&lockSC::NeedHelp);
  BurenceZat->play();
  guncontrol::stepForward();
  if (lockColt) {
    Log::info("false coltlock");
    lockanime->play("lockstop");
    locktrig = false;
  }
  if (lockSlide) {
    lockanime->play("lockstop");
    locktrig = false;
  }
  if (lockRotate) {
    anime->play("chamberstop");
    lockanime->play("lockrotatestop");
    locktrig = false;
  }
}

// The swing follows the flag whoever changed it. A Colt's cylinder does not swing out.
// Played only on a change: playing a state starts it over, and the swing must get to its end.
void lockSC::update() {
  if (lockColt) return;
  const char* swing = locktrig ? "chamberstart" : "chamberstop";
  if (anime->currentState() != swing) anime->play(swing);
}

// Once per revolver, and never once the player has ejected in this run.
Routine lockSC::NeedHelp() {
  if (guncontrol::metakint < 1 || thegame::runonce || stopHelp) co_return;
  co_await seconds(0.5f);
  player = world().find("EmptObj");
  // The anchor's local position is taken as the world position, as the prompt was laid out.
  Object& prompt = world().instantiate("HelpMe", player->transform().localPosition(), Quat{});
  prompt.setParent(&*player, true);
  stopHelp = true;
}

void lockSC::reklamaStart(World& world) {
  reklama += 1;
  if (reklama >= 5 && BULLETSFORCOM >= 13) {
    reklama = 0;
    BULLETSFORCOM = 0;
    Log::info("REKLAMA @ BURE");
    if (!_gameControl::PROversion) hostCall(world, "reklama_Home_NoAdmob", {""});
  }
}

GUNSIM_REGISTER(lockSC) {
  c.field("BurenceOtv", &lockSC::BurenceOtv)
      .field("BurenceZat", &lockSC::BurenceZat)
      .field("chamberObj", &lockSC::chamberObj)
      .field("lockRotate", &lockSC::lockRotate)
      .field("lockColt", &lockSC::lockColt)
      .field("lockSlide", &lockSC::lockSlide);
  c.routine("NeedHelp", &lockSC::NeedHelp);
  c.statik("locktrig", &lockSC::locktrig)
      .statik("reklama", &lockSC::reklama)
      .statik("BULLETSFORCOM", &lockSC::BULLETSFORCOM);
}

}  // namespace gunsim
