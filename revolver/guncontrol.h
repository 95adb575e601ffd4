// guncontrol: the revolver's chambers. Holds what each chamber holds and which one stands under
// the hammer, and does the four things that happen to chambers: loading one cartridge, firing,
// filling them all at once (moon clip, or the unlimited-ammunition refill) and ejecting. The
// other revolver behaviours never touch a chamber: they raise the request flags below, which
// the per-frame dispatch consumes, and they move the position `metakid`.
//
// Routines: "metakwait", "moonwait", "emptywait", "ShakeDryShot".
// Host calls: "Flash", "Vibrate", as the control panel's flashlight option and the main flow's
// vibration say, or, in the classic flow, which has no panel, its own settings. Log lines: "0 !?",
// " ++", "1 metak ++" ... "6 metak +reset+", "Blic", "vib1". Fields: the sounds Corak, CorakPrazni,
// Pucanj, Puni; per chamber k the sprite objects metakk, buletUsedk, bulletk, shellk (all 24 on
// every model); bulletnumberInt (5 or 6).
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/AudioSource.h"
#include "engine/core/Component.h"

namespace gunsim {

class guncontrol : public Behaviour {
 public:
  // ---- Shared state ----
  static inline int brojac = 0;        // live cartridges in the cylinder
  static inline int bullet1State = 0;  // per chamber: 0 empty, 1 live, 2 fired case
  static inline int bullet2State = 0;
  static inline int bullet3State = 0;
  static inline int bullet4State = 0;
  static inline int bullet5State = 0;
  static inline int bullet6State = 0;
  static inline bool fire = true;             // chamber routine mode: false loads, true fires
  static inline bool fireend = false;         // a live cartridge fired this frame
  static inline int metakint = 0;             // cartridges loaded since the last ejection
  static inline int metakid = 60;             // chamber position, 60 × chamber
  static inline bool metakplustrig = false;   // load request (level, held by the loader)
  static inline bool metakminustrig = false;  // trigger request
  static inline bool moontrig = false;        // full-reload request
  static inline bool emptytrig = false;       // ejection request (level, held by the ejector)
  static inline int bulletnumber = 0;         // chambers of the revolver on screen

  // Chamber k's state, k from 1 to 6: every model keeps six records, which creation, the moon
  // clip and ejection all touch, five-chamber models too. Another k is a GameError naming it.
  static int& bulletState(int k);
  // The position one chamber back, as the trigger, the hammer and the spin turn the cylinder.
  static void stepBack();
  // The position one chamber on, as opening and closing the cylinder turn it.
  static void stepForward();
  // The settings of the flow the revolver is in: the control panel's flashlight option and the
  // main flow's vibration, or the classic flow's settings where there is no panel.
  static bool flashlightOn();
  static bool vibrationOn();

  // ---- Set in the scene ----
  Ref<AudioSource> Corak;        // hammer on a fired case
  Ref<AudioSource> CorakPrazni;  // hammer on an empty chamber
  Ref<AudioSource> Pucanj;       // the shot
  Ref<AudioSource> Puni;         // a cartridge going in
  Ref<Object> metak1, metak2, metak3, metak4, metak5, metak6;
  Ref<Object> buletUsed1, buletUsed2, buletUsed3, buletUsed4, buletUsed5, buletUsed6;
  Ref<Object> bullet1, bullet2, bullet3, bullet4, bullet5, bullet6;
  Ref<Object> shell1, shell2, shell3, shell4, shell5, shell6;
  int bulletnumberInt = 0;

  void onCreate() override;
  void update() override;

  // ---- Operations ----
  void metakplus();
  void metakminus();
  void ugao();
  void moon();
  void empty();
  void flash();

  // ---- Routines ----
  Routine metakwait();
  Routine moonwait();
  Routine emptywait();
  Routine ShakeDryShot();

 private:
  // One pass of the chamber routine; `visited` holds the chambers this load has looked at.
  void ugao(unsigned& visited);
  Object& metak(int k) const;
  Object& buletUsed(int k) const;
  Object& bullet(int k) const;
  Object& shell(int k) const;
};

}  // namespace gunsim
