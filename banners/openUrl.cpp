/*
 * Reads _gameControl::PROversion at each opening to choose between the two sets of addresses.
 */
#include "banners/openUrl.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "game/_gameControl.h"

namespace gunsim {

void openUrl::onCreate() {
  // Returning here also leaves menuInt alone, so creating a button does not move the menu.
  if (button) return;
  world().urls().open(_gameControl::PROversion ? _gameControl::wwwMorePro : _gameControl::wwwMore);
  _gameControl::menuInt = 2;
}

void openUrl::_openLink() {
  world().urls().open(_gameControl::PROversion ? _gameControl::wwwPrivacyPro
                                               : _gameControl::wwwPrivacy);
}

GUNSIM_REGISTER(openUrl) {
  c.field("button", &openUrl::button);
  c.message("_openLink", &openUrl::_openLink);
}

}  // namespace gunsim
