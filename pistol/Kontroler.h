// Kontroler: a much simpler pistol, worked only by touching its parts (slide, hammer, trigger,
// safety lever). No magazine, no panel messages, no host calls: it makes objects from the
// templates "fire" (muzzle flash), "caura" (case) and "metak" (live cartridge) under its own
// object, the gun body. It starts with 1039 cartridges for the whole run.
//
// Fields: metakCev (chamber sprite), repetirObj (slide), backTrig (hammer), okidac (trigger),
// kocnica (safety lever), each with an animator; the animator of its own object ("shake",
// "iddle").
// Routines: "okidacS", "repetirS", "backtrigS".
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/core/Component.h"

namespace gunsim {

class Kontroler : public Behaviour {
 public:
  static inline int brojmetkova = 1039;  // cartridges left
  static inline bool repetirOn = false;  // the slide is back
  static inline bool kocnicaOn = false;  // the lever shows "on"; it blocks nothing

  // ---- Set in the scene ----
  Ref<Object> metakCev;
  Ref<Object> repetirObj;
  Ref<Object> backTrig;
  Ref<Object> okidac;
  Ref<Object> kocnica;

  void onCreate() override;
  void update() override;

  Routine okidacS();
  Routine repetirS();
  Routine backtrigS();

 private:
  Ref<Animator> repetirA, okidacA, backtrigA, shake;
};

}  // namespace gunsim
