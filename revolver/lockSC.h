// lockSC: the cylinder latch. A press opens or closes the cylinder (three latch variants),
// turning the position one chamber each way; the cylinder's swing follows the open flag every
// frame. On opening a loaded cylinder before any ejection of the run it shows the help prompt
// "HelpMe" at "EmptObj" once per revolver, and it paces the revolver screen's advert.
//
// Routine: "NeedHelp". Host call: "reklama_Home_NoAdmob". Log lines: "false coltlock",
// "REKLAMA @ BURE". Template: "HelpMe". Scene object: "EmptObj".
// Fields: BurenceOtv, BurenceZat (sounds), chamberObj (the swing: "chamberstart",
// "chamberstop"), lockRotate, lockColt, lockSlide. Its own animator: "lockstart", "lockstop",
// "lockrotate", "lockrotatestop".
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/core/Component.h"

namespace gunsim {

class World;

class lockSC : public Behaviour {
 public:
  static inline bool locktrig = false;  // the cylinder is open
  static inline int reklama = 0;        // openings since the last advert
  static inline int BULLETSFORCOM = 0;  // live cartridges fired since the last advert

  // ---- Set in the scene ----
  Ref<AudioSource> BurenceOtv;
  Ref<AudioSource> BurenceZat;
  Ref<Object> chamberObj;
  bool lockRotate = false;
  bool lockColt = false;
  bool lockSlide = false;

  // Counts an opening and asks for the advert when enough have been fired since the last.
  static void reklamaStart(World& world);

  void onCreate() override;
  void update() override;
  void onPointerDown() override;

  Routine NeedHelp();

 private:
  void open();
  void close();

  Ref<Object> player;
  bool stopHelp = false;
  Ref<Animator> anime;
  Ref<Animator> lockanime;
};

}  // namespace gunsim
