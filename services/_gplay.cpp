/*
 * Keeps one static bullet total in step with the settings store and the leaderboard. start() loads
 * it before anything here reports it, and from then on countShot(), UpdateScore() and storeTotal()
 * work on that same number. Signing in runs beside this: its completion redraws the button, and
 * each redraw also starts a search for the avatar.
 */
#include "services/_gplay.h"

#include <limits>

#include "engine/base/Log.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/host/GameServices.h"
#include "engine/platform/SettingsStore.h"

namespace gunsim {

GUNSIM_REGISTER(_gplay) {
  c.message("gps_login_logoff", &_gplay::gps_login_logoff);
  c.message("showleaderboard", &_gplay::showleaderboard);
  c.message("gps_drawGraphic", &_gplay::gps_drawGraphic);
  c.routine("KeepCheckingAvatar", &_gplay::KeepCheckingAvatar);
  c.statik("ukupnometkova", &_gplay::ukupnometkova);
  c.statik("totalLoaded", &_gplay::totalLoaded);
}

void _gplay::UpdateScore(World& world) {
  if (!world.developmentRun())
    world.gameServices().reportScore(ukupnometkova, leaderboardId, [](bool) {
      // A failed report is ignored: the next one carries the newer total.
    });
  world.settings().setCount("ukupnometkova", ukupnometkova);
}

void _gplay::countShot() {
  // The test comes before the increment because stepping a signed 64-bit number past its maximum
  // is undefined behaviour.
  if (ukupnometkova < std::numeric_limits<std::int64_t>::max()) ++ukupnometkova;
}

void _gplay::storeTotal(World& world) {
  // Before start() the total is still 0, so a run that ends early would otherwise replace a stored
  // 100 with 0.
  if (totalLoaded) world.settings().setCount("ukupnometkova", ukupnometkova);
}

void _gplay::start() {
  GameServices& services = world().gameServices();
  services.activate();
  ukupnometkova = world().settings().takeCount("ukupnometkova").value_or(0);
  totalLoaded = true;
  // The completion may come after this object is gone.
  Ref<_gplay> self(this);
  services.signIn([self](bool) {
    if (_gplay* live = self.get()) live->gps_drawGraphic();
  });
  // Has to follow the load above: UpdateScore() does not look at totalLoaded and would store the
  // initial 0.
  UpdateScore(world());
}

void _gplay::gps_login_logoff() {
  GameServices& services = world().gameServices();
  if (services.signedIn()) {
    services.signOut();
  } else {
    Ref<_gplay> self(this);
    services.signIn([self](bool) {
      if (_gplay* live = self.get()) live->gps_drawGraphic();
    });
  }
  gps_drawGraphic();
}

void _gplay::showleaderboard() {
  if (!world().developmentRun()) world().gameServices().showLeaderboard(leaderboardId);
  Log::info("gps_showLeaderboard");
}

void _gplay::gps_drawGraphic() {
  // The button is optional decoration: a scene without it still counts and reports.
  try {
    Object& button = *world().find("btn_GPlogin");
    // The throw lands in the catch below, so only the text is skipped and the avatar search still
    // starts.
    if (button.childCount() == 0) throw GameError("btn_GPlogin has no child for its text");
    TextLabel& label = button.child(size_t{0}).require<TextLabel>("TextLabel");
    GameServices& services = world().gameServices();
    if (services.signedIn())
      label.setText("SIGN OUT \n " + services.playerName());
    else
      label.setText("SIGN IN");
  } catch (const std::exception&) {
  }
  startRoutine(&_gplay::KeepCheckingAvatar);
}

Routine _gplay::KeepCheckingAvatar() {
  float secondsLeft = 10;
  const float perAttempt = 0.5f;
  for (;;) {
    if (auto avatar = world().gameServices().avatar()) {
      if (Object* button = world().findObject("btn_GPlogin"))
        button->require<Image>("Image").sprite = Sprite::of(avatar, 100, {0.5f, 0.5f});
      co_return;
    }
    // Steps of 0.5 from 10 give 20 attempts, at 0, 0.5 and so on up to 9.5 s; the routine gives up
    // at 10 s.
    secondsLeft -= perAttempt;
    co_await seconds(perAttempt);
    if (secondsLeft <= 0) co_return;
  }
}

}  // namespace gunsim
