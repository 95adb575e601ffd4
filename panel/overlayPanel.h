// overlayPanel: a panel over the screen (the key help, more games, the settings) that closes
// the ways a player tries: the back key, taken before anything else reads it; its close button
// and a click outside it (content gives it a close button and a shade behind it that send
// "close"); the key that opened it (the opening button toggles, or the shade carries the key);
// and any change of screen. Closing deactivates the panel, or, with `message` set, sends that
// message to `target` instead (the settings close through the panel's settingsOff).
//
// Fields: target, message; openWhile, a setting by name (guicontrol.settingsBool): once it
// reads false the panel closes, for panels that another step closes by the state alone; backKey,
// false where another step already answers the back key while the panel is open.
// Message: close. Reads _gameControl.menuInt.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace gunsim {

class overlayPanel : public Behaviour {
 public:
  Ref<Object> target;
  std::string message;
  std::string openWhile;
  bool backKey = true;

  void onEnable() override;
  void update() override;
  void close();

 private:
  int screen_ = 0;
};

}  // namespace gunsim
