// firstShotHint: the first-use hint of a pistol. A new pistol stands with its magazine out and
// its safety on, and its trigger does nothing until the player has put the magazine in, taken
// the safety off and racked the slide. The hint shows the first of those steps still to do,
// beside its button and with its key (content places each step's bubble), until the player has
// done it; a step done once is not shown again in the run, on this pistol or the next. Nothing
// shows while the settings are open.
//
// Fields: magazine, safety, rack (each step's hint object).
// Statics: magazineDone, safetyDone, rackDone. Reads Control's flags, guicontrol.settingsBool.
#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace gunsim {

class firstShotHint : public Behaviour {
 public:
  static inline bool magazineDone = false;
  static inline bool safetyDone = false;
  static inline bool rackDone = false;

  Ref<Object> magazine;
  Ref<Object> safety;
  Ref<Object> rack;

  void afterUpdate() override;

 private:
  // The pistol's state at the last look, to see a step being done.
  bool seen_ = false, wasOut_ = false, wasSafe_ = false, wasReady_ = false;
};

}  // namespace gunsim
