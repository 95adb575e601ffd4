// _gameControl: the game's shared state (menu state, chosen gun, settings toggles, edition) and
// the loader that tears down the old screen and builds the new one from asset templates as the
// menu state changes. Also sets the time scale for slow motion, shows or hides the host's banner,
// requests the first-gun advertisement and sends an analytics event for each gun shown.
//
// Routines: "loading", "banner". Host calls: "ShowBanner", "HideBanner", "Zazoriz_Reklame",
// "callFlurry_single".
#pragma once

#include <initializer_list>
#include <string>

#include "engine/core/Component.h"

namespace gunsim {

class _gameControl : public Behaviour {
 public:
  // ---- Shared state ----
  static inline bool PROversion = false;
  // The publisher's pages, settings of the build (game/CMakeLists.txt).
  static std::string wwwPrivacy;
  static std::string wwwPrivacyPro;
  static std::string wwwMore;
  static std::string wwwMorePro;
  static inline int menuInt = 0;  // 0 main menu, 1 handgun menu, 2 revolver menu, 3 gun screen
  static inline int gunNum = 0;   // the chosen gun within its kind, from 1
  static inline bool revoBool = false;
  static inline bool slowmo = false;
  static inline bool ammo = false;
  static inline bool vibrate = false;
  static inline bool mirror = false;
  static inline bool rafal = false;

  // ---- Instance state ----
  bool bannerBool = false;
  int smalMenuInt = 0;
  bool firststart = true;

  void onCreate() override;
  void afterUpdate() override;

  Routine loading();
  Routine banner();

 private:
  void destroyByName(std::initializer_list<std::string> names);
};

}  // namespace gunsim
