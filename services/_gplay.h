// _gplay: owns the bullet total of all runs, reports it to the leaderboard, signs the player in
// on start and keeps the sign-in button ("btn_GPlogin") showing the player's name and avatar.
//
// Messages: gps_login_logoff (the sign-in button), showleaderboard.
// Scene objects: "btn_GPlogin", with an Image and a first child carrying a TextLabel.
// Store: "ukupnometkova", the total (0 when absent; a stored value that is no count is set aside).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

#ifndef GUNSIM_LEADERBOARD_ID
#define GUNSIM_LEADERBOARD_ID "gunsim_bullets_fired"
#endif

namespace gunsim {

class World;

class _gplay : public Behaviour {
 public:
  // Bullets fired in all runs; the guns count it up, UpdateScore() writes it back.
  static inline std::int64_t ukupnometkova = 0;
  // True once start() has read the stored total: until then there is nothing to write back.
  static inline bool totalLoaded = false;
  // The leaderboard of the build, for the report and for the view alike.
  static constexpr const char* leaderboardId = GUNSIM_LEADERBOARD_ID;

  // Reports the total (unless in a development run) and stores it, without saving the store.
  // Static so the guns and the panel can call it; they pass their world.
  static void UpdateScore(World& world);
  // One more bullet fired; the total stops at the largest 64-bit number.
  static void countShot();
  // Puts the total into the store, once it has been loaded, for the program's end to save.
  static void storeTotal(World& world);

  void start() override;

  // Signs out when signed in, else starts a sign-in; refreshes the button either way.
  void gps_login_logoff();
  // Opens the client's view of the leaderboard (not in a development run).
  void showleaderboard();
  // Sets the button's text from the sign-in state and looks for the avatar.
  void gps_drawGraphic();

  Routine KeepCheckingAvatar();
};

}  // namespace gunsim
