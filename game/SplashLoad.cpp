/*
 * Holds the loaded scene back behind two gates in turn: a frame-counted bar, then a go-ahead from
 * the host or a button. Control passes from update through zoviAS to Check. It comes back through
 * the registered messages and ends in OpenScene, which lets the scene take over.
 */
#include "game/SplashLoad.h"

#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "services/HostActivity.h"

namespace gunsim {

void SplashLoad::onCreate() {
  if (!world().developmentRun()) world().app().lockLandscape();
}

void SplashLoad::start() {
  async = world().loadSceneInBackground("Start");
  HideBanner();
  counter = 1;
  loadingProgress->object().setActive(true);
  ContinueBtn->setActive(false);
  LoadingGO->setActive(true);
}

void SplashLoad::HideBanner() {
  hostCall(world(), "HideBanner", {""});
}

// The bar fills at one percent a frame whatever the load does; the go-ahead is asked once.
void SplashLoad::update() {
  // counter is a float, so the division keeps its fraction: from 1, the first frame gives 0.02 and
  // the 98th gives 0.99. The frame after that takes the other branch.
  if (counter < 99) {
    counter += 1;
    loadingProgress->fillAmount = counter / 100;
  } else if (!AdOk) {
    AdOk = true;
    zoviAS();
  }
}

void SplashLoad::zoviAS() {
  startRoutine(&SplashLoad::Check);
  Log::info("1.Kolko puta zove");
}

Routine SplashLoad::Check() {
  Log::info("2.Kolko puta zove");
  co_await nextFrame();
  if (world().developmentRun())
    ContinueBtn->setActive(true);
  else
    hostCall(world(), "prikaziContinue", {""});
}

void SplashLoad::nastaviContinueIzAS(const std::string&) {
  // The argument is ignored; the call itself is the go-ahead.
  invoke("OpenScene", 0.1f);
}

void SplashLoad::OpenScene() {
  if (async) async->allowActivation = true;
}

GUNSIM_REGISTER(SplashLoad) {
  c.field("loadingProgress", &SplashLoad::loadingProgress)
      .field("ContinueBtn", &SplashLoad::ContinueBtn)
      .field("LoadingGO", &SplashLoad::LoadingGO);
  c.message("nastaviContinueIzAS", &SplashLoad::nastaviContinueIzAS)
      .message("OpenScene", &SplashLoad::OpenScene);
  c.routine("Check", &SplashLoad::Check);
}

}  // namespace gunsim
