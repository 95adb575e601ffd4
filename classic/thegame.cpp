#include "classic/thegame.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "services/HostActivity.h"
#include "services/_gplay.h"

namespace gunsim {

namespace {

// The wheel's caption sits on this layer: under every screen, over the background.
constexpr int kUltraminus = -1000;

}  // namespace

void thegame::onCreate() {
  audio1 = &object().require<AudioSource>("audio source (the menu music)");
  runonce = false;
  const int r = Random::range(1, 10);
  SortingLayers::define("ultraminus", kUltraminus);
  SelectText->require<TextLabel>("text").sortingLayer = "ultraminus";
  cover = &object().require<SpriteRenderer>("sprite renderer (the loading cover)");
  cover->setShown(true);
  menuInt = 1;
  logoAnim = &Logo->require<Animator>("animator");
  loaded = true;
  sceneInt = r;
  cameFrom = world().previousSceneName();
}

void thegame::update() {
  if (world().input().backKeyWentDown()) backKey();
  cover->setShown(!loaded);
  if (menuIntSwitch != menuInt) {
    GamesMenu();
    menuIntSwitch = menuInt;
  }
}

// Overlays close first. Leaving from the title quits only a program that began in this flow;
// entered from the main menu, the player goes back there.
void thegame::backKey() {
  if (moregamesPanel->activeSelf()) {
    moregamesPanel->setActive(false);
  } else if (helpPanel && helpPanel->activeSelf()) {
    helpPanel->setActive(false);
  } else if (menuBool) {
    menuBool = false;  // the settings panel closes itself
  } else if (menuInt >= 2) {
    menuInt -= 1;
  } else if (cameFrom.empty()) {
    world().app().quit();
  } else {
    world().loadScene(cameFrom);
  }
}

void thegame::GamesMenu() {
  logoAnim->play("logo anim");
  loaded = false;
  if (helpPanel) helpPanel->setActive(false);
  startRoutine(&thegame::waitload);
}

// Acts on the value menuInt has when the wait ends, so two changes within it build the later
// screen twice; the next change removes both.
Routine thegame::waitload() {
  World& w = world();
  if (globalScript && vibrateB) {
    Log::info("vib2");
    hostCall(w, "Vibrate", {""});
  }
  co_await seconds(0.2f);
  // Shots fired on the screen being left are counted before it goes.
  _gplay::UpdateScore(w);
  switch (menuInt) {
    case 1:
      destroyAll({"Settings(Clone)", "Menu(Clone)", "GunHolder(Clone)"});
      loaded = false;
      build("StartMenu");
      showSelectText(false);
      break;
    case 2:
      startRoutine(&thegame::reklama);
      if (!audio1->isPlaying()) audio1->play();
      destroyAll({"Settings(Clone)", "StartMenu(Clone)", "GunHolder(Clone)"});
      build("Menu");
      showSelectText(true);
      break;
    case 3:
      showSelectText(false);
      menuBool = false;
      destroyAll({"Settings(Clone)", "ShootingRange(Clone)", "Menu(Clone)"});
      build("GunHolder");
      audio1->stop();
      break;
    case 4:
      menuBool = false;
      destroyAll({"Settings(Clone)", "GunHolder(Clone)"});
      build("ShootingRange");
      break;
    default:
      break;
  }
}

// Every build of the wheel asks for an advertisement about 1.3 s after the screen change.
Routine thegame::reklama() {
  co_await seconds(1.1f);
  if (!globalScript) co_return;
  Log::info("reklama");
  hostCall(world(), "Zazoriz_Reklame", {""});
}

void thegame::showSelectText(bool shown) {
  SelectText->require<TextLabel>("text").setShown(shown);
}

// Every live instance of each name goes, so a screen built twice leaves nothing behind.
void thegame::destroyAll(std::initializer_list<const char*> instanceNames) {
  World& w = world();
  for (const char* name : instanceNames) {
    std::vector<Object*> found;
    w.forEachObject([&](Object& o) {
      if (o.name() == name && o.activeInHierarchy() && !o.destroyed()) found.push_back(&o);
      return true;
    });
    for (Object* o : found) w.destroy(*o);
  }
}

void thegame::build(const char* templateName) {
  world().instantiate(templateName, &object(), true);
}

GUNSIM_REGISTER(thegame) {
  c.field("Logo", &thegame::Logo)
      .field("SelectText", &thegame::SelectText)
      .field("moregamesPanel", &thegame::moregamesPanel)
      .field("helpPanel", &thegame::helpPanel);
  c.routine("waitload", &thegame::waitload).routine("reklama", &thegame::reklama);
  c.statik("runonce", &thegame::runonce)
      .statik("globalScript", &thegame::globalScript)
      .statik("flashB", &thegame::flashB)
      .statik("vibrateB", &thegame::vibrateB)
      .statik("menuBool", &thegame::menuBool)
      .statik("menuInt", &thegame::menuInt)
      .statik("sceneInt", &thegame::sceneInt)
      .statik("loaded", &thegame::loaded);
  c.instantiates({"StartMenu", "Menu", "GunHolder", "ShootingRange"});
}

}  // namespace gunsim
