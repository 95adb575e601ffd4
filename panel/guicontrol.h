// guicontrol: the on-screen control panel. Its handlers are bound to the panel's controls; the
// gun buttons send messages by name to the gun ("Telo", "trigger"), the browse buttons step the
// gun number, the back button and the escape key walk the menu state back. It also runs the
// settings panel and its toggles, the flashlight option with the camera permission, the panel
// layouts, music and background fades that follow the menu state, and the exit advertisement.
//
// Reads: the scene objects "MenuAudio", "SwitchAudio", "menuMusic", "poz".
// Routines: "menu", "fadein", "fadeout", "slowAudio", "rekl".
// Host calls: "show_custom_exit", "HasCameraaPremission", "RequestCameraPremission", "Share",
// "Rate", "More", "Zazoriz_Reklame". Callback: GivePremissionToCameraFromAS.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/core/Component.h"

namespace gunsim {

class guicontrol : public Behaviour {
 public:
  static inline Ref<guicontrol> Instance;
  static inline bool settingsBool = false;
  static inline bool hasCameraPremission = false;

  // ---- Set in the scene ----
  int FlashTurnedOn = 0;
  Ref<Object> check1;
  Ref<Object> moregamesPanel;

  // ---- Gun buttons ----
  void shot();
  void ShotUp();
  void repetir();
  void repetirD();
  void repetirU();
  void dugme();
  void magazUp();
  void magazDown();
  void KocnMod();
  void revPucaj();
  void revPucajStop();

  // ---- Browse and back ----
  void Plus();
  void Minus();
  void back();
  void backToMenu();

  // ---- Settings ----
  void settings();
  void settingsOff();
  void ammo();
  void vibr();
  void slowMo();
  void slow();
  void mirror();
  void rafal();
  void rafalNorm();
  void rafalFast();
  void rafalSlow();
  void flash();
  void share();
  void rate();
  void more();
  void Otvori_URL(const std::string& url);

  // ---- Flashlight ----
  void provereZaFlash();
  void AskForCameraPremission();
  void GivePremissionToCameraFromAS(const std::string& itsBool);

  // ---- Hooks ----
  void onCreate() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // ---- Routines ----
  Routine menu();
  Routine fadein();
  Routine fadeout();
  Routine slowAudio();
  Routine rekl();

 private:
  void send(const std::string& target, const std::string& message);
  void exitAdvertisementStep();
  void setBackground(float red, float alpha);

  Ref<Animator> anim;
  Ref<Object> objectB;
  Ref<AudioSource> OnMenu;
  Ref<AudioSource> OnMenuSwitch;
  Ref<AudioSource> MenuAudio;
  int smallInt = -1;
  float alpha = 0;
  Ref<Object> pozz;
  int cunt = 0;
};

}  // namespace gunsim
