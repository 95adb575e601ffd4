// What the two ranges do alike: the shot's kick and muzzle flash, the tint of the tilt switch,
// and leaving for the classic flow's gun holder.
#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace gunsim::range {

// The hand goes up 0.1 and the muzzle flash shows; 0.01 s later both are back. Shots that
// overlap each take back only their own 0.1, so the hand comes to rest where it was.
Routine kick(Ref<Object> hand, Ref<Object> flash);

// The tilt switch is gray while tilt aiming is on and white while it is off.
void tintTiltSwitch(Object& button, bool tiltOn);

// The range is built: the classic flow drops its loading cover.
void screenBuilt();

// The classic flow shows its cover, destroys the range and builds the gun holder.
void leaveForHolder();

}  // namespace gunsim::range
