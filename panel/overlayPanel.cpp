/*
 * Tests the back key, then the screen, then the named setting, and closes at most once a frame.
 */
#include "panel/overlayPanel.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/_gameControl.h"
#include "panel/readSetting.h"

namespace gunsim {

void overlayPanel::onEnable() {
  // Noted at each enabling, so a reopened panel compares with the screen it now lies over.
  screen_ = _gameControl::menuInt;
}

void overlayPanel::update() {
  // With backKey false the key is not taken and stays for another step.
  if (backKey && world().input().takeBackKey()) {
    close();
    return;
  }
  if (screen_ != _gameControl::menuInt) {
    close();
    return;
  }
  if (!openWhile.empty()) {
    std::optional<Value> open = readSetting(world(), openWhile);
    if (!open) throw GameError("no setting named " + openWhile);
    if (!open->asBool()) close();
  }
}

void overlayPanel::close() {
  if (message.empty()) {
    object().setActive(false);
    return;
  }
  // Sending does not itself deactivate the panel; until the receiver does, update sends again each
  // frame the cause holds.
  Object& to = target ? *target : object();
  to.sendMessage(message);
}

// Before every other step, so that the back key it takes goes back no screen as well.
GUNSIM_REGISTER(overlayPanel) {
  c.field("target", &overlayPanel::target)
      .field("message", &overlayPanel::message)
      .field("openWhile", &overlayPanel::openWhile)
      .field("backKey", &overlayPanel::backKey);
  c.message("close", &overlayPanel::close);
  c.order(-10);
}

}  // namespace gunsim
