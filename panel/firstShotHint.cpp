#include "panel/firstShotHint.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "panel/guicontrol.h"
#include "pistol/Control.h"

namespace gunsim {

// A step is done when the player does it: the state it waits for comes about while the pistol
// is on screen (a new pistol's first frame may still show the last one's flags).
void firstShotHint::afterUpdate() {
  const bool onScreen = world().findComponent("Control") != nullptr;
  // Chambered: the next pull fires once the safety is off.
  const bool ready = Control::brojmetkova >= 1 && !Control::firstRecoil && !Control::repetirOn;
  if (onScreen && seen_) {
    magazineDone = magazineDone || (wasOut_ && !Control::dugmeOn);
    safetyDone = safetyDone || (wasSafe_ && !Control::kocnicaOn);
    rackDone = rackDone || (!wasReady_ && ready);
  }
  seen_ = onScreen;
  wasOut_ = Control::dugmeOn;
  wasSafe_ = Control::kocnicaOn;
  wasReady_ = ready;

  Object* step = nullptr;
  if (onScreen && !guicontrol::settingsBool) {
    if (!magazineDone)
      step = magazine.get();
    else if (!safetyDone)
      step = safety.get();
    else if (!rackDone && !ready)
      step = rack.get();
  }
  for (Object* hint : {magazine.get(), safety.get(), rack.get()})
    if (hint) hint->setActive(hint == step);
}

GUNSIM_REGISTER(firstShotHint) {
  c.field("magazine", &firstShotHint::magazine)
      .field("safety", &firstShotHint::safety)
      .field("rack", &firstShotHint::rack);
  c.statik("magazineDone", &firstShotHint::magazineDone)
      .statik("safetyDone", &firstShotHint::safetyDone)
      .statik("rackDone", &firstShotHint::rackDone);
}

}  // namespace gunsim
