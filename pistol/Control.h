// Control: the semi-automatic pistol on the body object "Telo" of a handgun template.
// (Shared state only, for now: the panel and the counter read and set these flags.)
#pragma once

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
};

}  // namespace gunsim
