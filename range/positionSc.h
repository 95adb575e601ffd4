// positionSc: the tilt range. Aiming moves the range (shootingRange), never the gun. With tilt
// aiming on, the accelerometer sets where the range stands: every frame it goes halfway there.
// With it off, eight step buttons push it 0.02 a frame while held, each up to its bound. Two
// buttons scrub the zoom animation, the fire button kicks the hand up and flashes the muzzle,
// and the back button leaves for the gun holder. Buttons are picked by name; the ball (lopta)
// shows which way a held step button aims.
//
// Fields: audio1, handObj, inputAcc, positionXp, positionXm, positionYp, positionYm, objdesno,
// objlevo, dolelevo, doledesno, fireSprite, zoomObj, zoomP, zoomM, shootingRange,
// applicationback, lopta, shootObj, speed; readouts x, y.
// Routines: the steps "xplus", "xminus", "yplus", "yminus", "XXdesno", "XXlevo", "YYlevo",
// "YYdesno"; "firespritewait". States on lopta: "lopta", "loptayminus", "loptayplus",
// "loptazminus", "loptazplus", "xxdesno", "xxlevo", "yylevo", "yydesno".
// Messages (the range's keys): fire, zoomIn, zoomOut, zoomStop, switchTilt, back.
// Writes thegame.loaded, thegame.menuInt and firestart.
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/core/Component.h"

namespace gunsim {

class positionSc : public Behaviour {
 public:
  // Raised by every shot; a target takes one hole for it and clears it.
  static inline bool firestart = false;

  // ---- Set in the scene ----
  Ref<AudioSource> audio1;  // the shot
  Ref<Object> handObj;
  Ref<Object> inputAcc;  // the tilt switch
  Ref<Object> positionXp, positionXm, positionYp, positionYm;
  Ref<Object> objdesno, objlevo, dolelevo, doledesno;
  Ref<Object> fireSprite;
  Ref<Object> zoomObj;
  Ref<Object> zoomP, zoomM;
  Ref<Object> shootingRange;
  Ref<Object> applicationback;
  Ref<Object> lopta;
  Ref<Object> shootObj;
  float speed = 1;  // tilt scale: world units per g

  // The coordinate a step routine last read; nothing else uses them.
  float x = 0, y = 0;

  void onCreate() override;
  void update() override;

  // One step of tilt aiming.
  void Gyro();

  // ---- What the buttons do ----
  void fire();
  void zoomIn();
  void zoomOut();
  void zoomStop();
  void switchTilt();
  void back();

  // ---- Routines ----
  Routine xplus();
  Routine xminus();
  Routine yplus();
  Routine yminus();
  Routine XXdesno();
  Routine XXlevo();
  Routine YYlevo();
  Routine YYdesno();
  Routine firespritewait();

 private:
  void press();
  void release();
  Routine steps(bool watchY, float bound, Vec3 step);

  Ref<Animator> loptaanim, zoomanim;
  bool Acc = true;  // tilt aiming
};

}  // namespace gunsim
