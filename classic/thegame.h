// thegame: the classic front end's shared state and its screen machine. One screen at a time, each
// built from its template as a child of this object: 1 the title "StartMenu", 2 the revolver wheel
// "Menu", 3 the gun holder "GunHolder", 4 the shooting range "ShootingRange". A change of menuInt
// plays the logo, shows the loading cover and, 0.2 s later, replaces the old screens by the new
// one, whose own behaviour hides the cover again. The back key closes the more-games panel, the key
// help or the settings panel, else steps a screen down; on the title it leaves the classic flow:
// back to the scene it was entered from, or out of the program when it started here.
//
// Fields: Logo (animator, "logo anim"), SelectText (text, shown on the wheel only),
// moregamesPanel, helpPanel. Its own object carries the loading cover (a sprite renderer) and the
// menu music (an audio source).
// Routines: "waitload", "reklama". Host calls: "Vibrate", "Zazoriz_Reklame".
#pragma once

#include <initializer_list>
#include <string>

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Component.h"

namespace gunsim {

class thegame : public Behaviour {
 public:
  // ---- Shared state of the classic flow ----
  // The player has ejected a revolver's cases in this run; while false the revolver may show
  // its loading help. Cleared when a thegame is created.
  static inline bool runonce = false;
  static inline bool globalScript = true;  // this flow's host calls are made only while true
  static inline bool flashB = false;       // flashlight setting
  static inline bool vibrateB = false;     // vibration setting
  static inline bool menuBool = false;     // the settings panel is open
  static inline int menuInt = 0;           // 1 title, 2 revolver wheel, 3 gun holder, 4 range
  static inline int sceneInt = 0;          // the chosen revolver, 1 to 10
  static inline bool loaded = false;       // the screen is built; the cover shows while false

  // ---- Set in the scene ----
  Ref<Object> Logo;
  Ref<Object> SelectText;
  Ref<Object> moregamesPanel;
  Ref<Object> helpPanel;  // the key help; optional

  void onCreate() override;
  void update() override;

  Routine waitload();
  Routine reklama();

 private:
  void backKey();
  void GamesMenu();
  void showSelectText(bool shown);
  void destroyAll(std::initializer_list<const char*> instanceNames);
  void build(const char* templateName);

  int menuIntSwitch = 0;
  std::string cameFrom;  // the scene the flow was entered from; empty when the program began here
  Ref<Animator> logoAnim;
  Ref<AudioSource> audio1;
  Ref<SpriteRenderer> cover;
};

}  // namespace gunsim
