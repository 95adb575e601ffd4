// Control: the semi-automatic pistol, on the body object "Telo" of a handgun template. The
// mechanism is a cartridge count and a few class-wide flags; every action of the player becomes
// animation states on the gun's parts, sounds, particle effects, a gun tilt, host calls for the
// flashlight and the vibrator, and one more bullet on the total.
//
// Messages: "OkidacGui", "okidacStopGui" (panel trigger), "recoil" (slide pressed while jammed),
// "recoilBut", "repetirDown", "repetirUp" (panel slide buttons), "repetirReflectionDOWN",
// "repetirReflection", "repetirReflectionUP" (slide drag), "dugmePre", "magUp", "magDown"
// (magazine), "kocnicaMode" (safety lever), "provera" (flashlight check, 1.3 s after start).
// Sends: guicontrol.Instance.provereZaFlash(); host calls "Flash", "Vibrate",
// "reklama_Home_NoAdmob".
// Fields: BulletNum, rafal, okidacSlide, cauraObj, metakCev, dugme, repetirObj, backTrig,
// okidac, kocnica, sarzer.
// Scene objects: "TrigerAudio", "LockAudio", "BtrigerAudio", "ClipAudio", "RepetirStartAudio",
// "RepetirStopAudio", "OutSlide", "ShellFall", "BulletFall" (audio), "SparkEFF", "SmokeEFF",
// "CauraEFF", "MetakEFF", "l4" (particles); the audio source and animator of "Telo" itself.
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "engine/core/Component.h"

namespace gunsim {

class Control : public Behaviour {
 public:
  // Class-wide mechanism state; start-up resets some of it, the rest carries over to the next
  // pistol of the run.
  static inline int brojmetkova = 0;       // cartridges in magazine and chamber together
  static inline int GuiNum = 0;            // magazine capacity, for the counter
  static inline bool repetirOn = false;    // the slide is back
  static inline bool kocnicaOn = false;    // the safety is on
  static inline bool okidacOn = false;     // a shot is wanted
  static inline bool dugmeOn = false;      // the magazine is out
  static inline bool firstRecoil = false;  // the slide must be worked before the next shot
  static inline bool stuck = false;        // jam flag
  static inline float rafalFloat = 0.15f;  // seconds between burst shots
  static inline bool mirotrig = false;     // pass the mirror setting on next frame

  // ---- Set in the scene ----
  int BulletNum = 0;         // magazine capacity
  bool rafal = false;        // the safety lever has a burst position
  bool okidacSlide = false;  // the trigger plays "okidacSlide" instead of "okidac"
  Ref<Object> cauraObj;      // case in the ejection port (sprite)
  Ref<Object> metakCev;      // cartridge seen in the chamber (sprite)
  Ref<Object> dugme;         // magazine release button (sprite)
  Ref<Object> repetirObj;    // slide
  Ref<Object> backTrig;      // hammer
  Ref<Object> okidac;        // trigger
  Ref<Object> kocnica;       // safety lever
  Ref<Object> sarzer;        // magazine

  // ---- Hooks ----
  void start() override;
  void update() override;
  void onDisable() override;

  // ---- Trigger and firing cycle ----
  void Okidac();
  void okidacStopGui();
  void recoil();
  void Options();
  void provera();

  // ---- Slide, hammer, magazine, safety ----
  void recoilBut();
  void repetirDown();
  void repetirUp();
  void repetirReflectionDOWN();
  void repetirReflection();
  void repetirReflectionUP();
  void dugmePre();
  void magDown();
  void magUp();
  void kocnicaMode();
  void reklamaStart();

  // ---- Routines, in the order of a shot's timeline ----
  Routine pukniWait();
  Routine shakeWait();
  Routine shell();
  Routine bullet();
  Routine ShakeDryShot();
  Routine recoilWait();
  Routine bulletOut();
  Routine dugmeS();
  Routine shakeMag();
  Routine rafalControl();
  Routine stuckWait();

  // Read by tests and traces.
  int bulletfired = 0;
  bool btrigOn = false;
  bool rep = false;
  bool rafalBool = false;
  bool rafalBo = false;
  int swtichKocnica = 1;
  int reklamaCount = 1;
  int reklamaRate = 0;

 private:
  // ---- Steps the handlers and routines call ----
  void pointerReleased(bool realPointer);
  void slideForward();       // the slide runs home: cocks the hammer or chambers a cartridge
  void throwOutCartridge();  // the chambered live cartridge leaves the gun and lands
  void shot();               // one cartridge fires: the count, the total, the shot routines
  void hammerToggle();
  void btriger();
  void magazineOut();
  void magazineIn();

  Ref<Animator> okidacA, repetirA, backtrigA, kocnicaA, sarzerA, shake;
  Ref<AudioSource> shotSound, TrigerAudio, LockAudio, BtrigerAudio, ClipAudio, RepetirStartAudio,
      RepetirStopAudio, OutSlide, ShellFall, BulletFall;
  Ref<ParticleEffect> SparkEFF, SmokeEFF, CauraEFF, MetakEFF, L4;
};

}  // namespace gunsim
