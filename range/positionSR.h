// positionSR: the joystick range. Aiming moves the range (shootingRange) at a speed: every frame
// by the joystick's direction, or by the tilt when the tilt switch has turned tilt aiming on,
// each over 50, against the push in x and with it in y, so the aim follows the push. The range
// is held within 2 of the centre before each frame's move. The zoom, fire and back buttons work
// as the tilt range's do (positionSc). Buttons are picked by name.
//
// Fields: audio1, handObj, inputAcc, fireSprite, zoomObj, zoomP, zoomM, shootingRange,
// applicationback, shootObj; readouts XxTemp, YYTemp. Reads VirtualJoystickRegion.x and .y.
// Routine: "firespritewait". Messages (the range's keys): fire, zoomIn, zoomOut, zoomStop,
// switchTilt, back. Writes thegame.loaded, thegame.menuInt and firestart.
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/core/Component.h"

namespace gunsim {

class positionSR : public Behaviour {
 public:
  // Raised by every shot; a target takes one hole for it and clears it.
  static inline bool firestart = false;

  // ---- Set in the scene ----
  Ref<AudioSource> audio1;  // the shot
  Ref<Object> handObj;
  Ref<Object> inputAcc;  // the tilt switch
  Ref<Object> fireSprite;
  Ref<Object> zoomObj;
  Ref<Object> zoomP, zoomM;
  Ref<Object> shootingRange;
  Ref<Object> applicationback;
  Ref<Object> shootObj;

  // This frame's move of the range.
  float XxTemp = 0, YYTemp = 0;

  void onCreate() override;
  void update() override;

  // One frame's move of the range.
  void Gyro();

  // ---- What the buttons do ----
  void fire();
  void zoomIn();
  void zoomOut();
  void zoomStop();
  void switchTilt();
  void back();

  Routine firespritewait();

 private:
  void press();

  Ref<Animator> zoomanim;
  bool Acc = false;  // tilt aiming; the joystick aims first
};

}  // namespace gunsim
