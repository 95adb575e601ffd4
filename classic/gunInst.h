// gunInst: the gun holder. Builds the chosen revolver (thegame.sceneInt, 1 to 10) from its template
// and runs the holder's buttons, picked by name: the vibration and flashlight toggles (white on,
// gray off), back to the wheel, the shooting range, and the settings panel (its button yellow
// while the panel is open). The two side panels go to the screen's corners, and follow them when
// the window changes shape.
//
// Fields: guiObj, guiObjDesno, back, ShootingRange, Settings, vibrateObj, flashObj.
// Messages (the holder's keys): switchVibration, switchFlash, backToWheel, openRange,
// switchSettings, fire, fireUp (the revolver's trigger, as the main flow's panel pulls it).
// Templates: the ten revolvers, "Settings".
#pragma once

#include <string>

#include "classic/SidePanels.h"
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace gunsim {

class gunInst : public Behaviour {
 public:
  // ---- Set in the scene ----
  Ref<Object> guiObj;       // left panel, to the bottom-left corner
  Ref<Object> guiObjDesno;  // right panel, to the top-right corner
  Ref<Object> back;
  Ref<Object> ShootingRange;
  Ref<Object> Settings;
  Ref<Object> vibrateObj;
  Ref<Object> flashObj;

  void onCreate() override;
  void update() override;

  void InstantGun();
  void instantGui();

  // ---- What the buttons do ----
  void switchVibration();
  void switchFlash();
  void backToWheel();
  void openRange();
  void switchSettings();
  void fire();
  void fireUp();

 private:
  int gunInt = 0;
  std::string stat;  // the revolver instance built
  SidePanels sidePanels;
};

}  // namespace gunsim
