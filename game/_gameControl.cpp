/*
 * Turns changes of one shared number, menuInt, into screens. Other classes write the static state,
 * and afterUpdate compares menuInt with the last value it saw. A difference starts loading, which
 * waits briefly, removes old objects by name and instantiates the next screen under this object.
 * loading may itself correct menuInt, and the same watch then starts another run. The banner call
 * has a routine of its own, which reads bannerBool when it wakes.
 */
#include "game/_gameControl.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "panel/guicontrol.h"
#include "services/HostActivity.h"
#include "services/_gplay.h"

namespace gunsim {

// Defined before the registration below, which takes their values as the ones to reset to.
std::string _gameControl::wwwPrivacy = GUNSIM_PRIVACY_PAGE;
std::string _gameControl::wwwPrivacyPro = GUNSIM_PRIVACY_PRO_PAGE;
std::string _gameControl::wwwMore =
    std::string(GUNSIM_STORE_HOST) + "/store/apps/developer?id=" + GUNSIM_PUBLISHER_ID;
std::string _gameControl::wwwMorePro =
    std::string(GUNSIM_STORE_HOST) + "/store/apps/developer?id=" + GUNSIM_PUBLISHER_PRO_ID;

void _gameControl::onCreate() {
  PROversion = false;
  firststart = true;
  gunNum = Random::rangeInclusive(1, 13);
  // Started directly, because the watch in afterUpdate sees no change while smalMenuInt and
  // menuInt are both 0.
  startRoutine(&_gameControl::loading);
}

// After every frame's updates: the time scale for slow motion, then the menu-state watch.
void _gameControl::afterUpdate() {
  World& w = world();
  if (slowmo && menuInt == 3 && !guicontrol::settingsBool) {
    w.setTimeScale(0.2f);
    // The fixed step shrinks with the time scale: 0.004 of game time at scale 0.2 still makes one
    // step per 0.02 real seconds.
    w.setFixedDeltaTime(0.02f * 0.2f);
  } else {
    w.setTimeScale(1);
    w.setFixedDeltaTime(1);
  }
  if (smalMenuInt != menuInt) {
    smalMenuInt = menuInt;
    startRoutine(&_gameControl::loading);
  }
}

// Destroys the active objects of these names, in this order; a name not found is skipped.
void _gameControl::destroyByName(std::initializer_list<std::string> names) {
  for (const std::string& name : names)
    if (Object* o = world().findObject(name)) world().destroy(*o);
}

// Tears down the old screen and builds the one the menu state names. Several runs may be
// pending; each acts on the state that holds when it resumes.
Routine _gameControl::loading() {
  co_await seconds(0.212f);
  World& w = world();
  _gplay::UpdateScore(w);
  const std::string n = std::to_string(gunNum);
  switch (menuInt) {
    case 0:
      bannerBool = true;
      startRoutine(&_gameControl::banner);
      revoBool = false;
      // With gunNum 5, the revolver made from template "5R" is looked up as "5R(Clone)".
      destroyByName({n + "R(Clone)", "RevolverMenu(Clone)", "HandgunMenu(Clone)", "Menu(Clone)"});
      w.instantiate("Menu", &object());
      break;
    case 1:
      // A step back from the revolver menu goes from 2 to 1, which is the handgun menu. With
      // revoBool set the state moves on to 0, and the watch starts a new run for it.
      if (revoBool) {
        menuInt = 0;
        break;
      }
      destroyByName({n + "(Clone)", n + "R(Clone)", "RevolverMenu(Clone)", "HandgunMenu(Clone)",
                     "Menu(Clone)"});
      w.instantiate("HandgunMenu", &object());
      break;
    case 2:
      // A step back from a handgun goes from 3 to 2, so without revoBool the state moves on to 1,
      // the handgun menu.
      if (!revoBool) {
        menuInt = 1;
        Log::info("preskok");
        break;
      }
      destroyByName({n + "(Clone)", n + "R(Clone)", "HandgunMenu(Clone)", "Menu(Clone)"});
      w.instantiate("RevolverMenu", &object());
      break;
    case 3:
      bannerBool = false;
      startRoutine(&_gameControl::banner);
      destroyByName({"RevolverMenu(Clone)", "Menu(Clone)", "HandgunMenu(Clone)"});
      if (firststart) {
        firststart = false;
        Log::warning("Reklama First start");
        if (!PROversion) hostCall(w, "Zazoriz_Reklame", {""});
      }
      if (!revoBool) {
        w.instantiate(n, &object());
        hostCall(w, "callFlurry_single", {"[ Handgun: " + n + " ] "});
      } else {
        w.instantiate(n + "R", &object());
        hostCall(w, "callFlurry_single", {"[ Revolver: " + n + " ] "});
      }
      co_await seconds(0.25f);
      // Needs a guicontrol alive by now, since its onCreate sets Instance.
      guicontrol::Instance->provereZaFlash();
      break;
    default:
      break;
  }
}

Routine _gameControl::banner() {
  co_await seconds(0.2f);
  // Read after the wait, as bannerBool is, so overlapping runs all send the latest choice. The pro
  // edition sends neither call.
  if (PROversion) co_return;
  hostCall(world(), bannerBool ? "ShowBanner" : "HideBanner", {""});
}

GUNSIM_REGISTER(_gameControl) {
  c.field("smalMenuInt", &_gameControl::smalMenuInt);
  c.routine("loading", &_gameControl::loading).routine("banner", &_gameControl::banner);
  c.statik("PROversion", &_gameControl::PROversion)
      .statik("wwwPrivacy", &_gameControl::wwwPrivacy)
      .statik("wwwPrivacyPro", &_gameControl::wwwPrivacyPro)
      .statik("wwwMore", &_gameControl::wwwMore)
      .statik("wwwMorePro", &_gameControl::wwwMorePro)
      .statik("menuInt", &_gameControl::menuInt)
      .statik("gunNum", &_gameControl::gunNum)
      .statik("revoBool", &_gameControl::revoBool)
      .statik("slowmo", &_gameControl::slowmo)
      .statik("ammo", &_gameControl::ammo)
      .statik("vibrate", &_gameControl::vibrate)
      .statik("mirror", &_gameControl::mirror)
      .statik("rafal", &_gameControl::rafal);
}

}  // namespace gunsim
