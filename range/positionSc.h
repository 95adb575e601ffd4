// positionSc: the tilt range. Aiming moves the range (shootingRange), never the gun. With tilt
// aiming on, the accelerometer sets where the range stands: every frame it goes halfway there.
// With it off, eight step buttons push it 0.02 a frame while held, each up to its bound. Two
// buttons scrub the zoom animation, the fire button kicks the hand up and flashes the muzzle,
// and the back button leaves for the gun holder. Buttons are picked by name; the ball (lopta)
// shows which way a held step button aims.
//
// The zoom, fire, tilt and back buttons are the ranges' shared ones (RangeControls).
//
// Fields: those of RangeControls; positionXp, positionXm, positionYp, positionYm, objdesno,
// objlevo, dolelevo, doledesno, lopta, speed; readouts x, y.
// Routines: the steps "xplus", "xminus", "yplus", "yminus", "XXdesno", "XXlevo", "YYlevo",
// "YYdesno". States on lopta: "lopta", "loptayminus", "loptayplus", "loptazminus",
// "loptazplus", "xxdesno", "xxlevo", "yylevo", "yydesno". Writes firestart.
#pragma once

#include "engine/base/Math.h"
#include "range/RangeControls.h"

namespace gunsim {

class positionSc : public RangeControls<positionSc> {
 public:
  // Raised by every shot; a target takes one hole for it and clears it.
  static inline bool firestart = false;

  // ---- Set in the scene ----
  Ref<Object> positionXp, positionXm, positionYp, positionYm;
  Ref<Object> objdesno, objlevo, dolelevo, doledesno;
  Ref<Object> lopta;
  float speed = 1;  // tilt scale: world units per g

  // The coordinate a step routine last read; nothing else uses them.
  float x = 0, y = 0;

  void onCreate() override;
  void update() override;

  // One step of tilt aiming.
  void Gyro();

  // ---- Routines ----
  Routine xplus();
  Routine xminus();
  Routine yplus();
  Routine yminus();
  Routine XXdesno();
  Routine XXlevo();
  Routine YYlevo();
  Routine YYdesno();

 private:
  void press();
  void release();
  Routine steps(bool watchY, float bound, Vec3 step);

  Ref<Animator> loptaanim;
};

}  // namespace gunsim
