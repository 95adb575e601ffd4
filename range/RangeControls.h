// RangeControls: what the two ranges' buttons do alike. The fire button raises the range's
// firestart, plays the shot and kicks the hand with its muzzle flash; two buttons scrub the zoom
// animation; the tilt switch turns tilt aiming on and off (gray while on); the back button leaves
// for the classic flow's gun holder. Each range (positionSc, positionSR) derives from it with
// itself as Range, which owns the firestart static and registers these fields and messages
// through registerControls.
//
// Fields: audio1, handObj, inputAcc, fireSprite, zoomObj, zoomP, zoomM, shootingRange,
// applicationback, shootObj. Routine: "firespritewait". Messages: fire, zoomIn, zoomOut,
// zoomStop, switchTilt, back. Writes thegame.loaded and thegame.menuInt.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/routine/Routine.h"

namespace gunsim {

namespace range {

// The hand goes up 0.1 and the muzzle flash shows; 0.01 s later both are back. Shots that
// overlap each take back only their own 0.1, so the hand comes to rest where it was.
Routine kick(Ref<Object> hand, Ref<Object> flash);

// The tilt switch is gray while tilt aiming is on and white while it is off.
void tintTiltSwitch(Object& button, bool tiltOn);

// The range is built: the classic flow drops its loading cover.
void screenBuilt();

// The classic flow shows its cover, destroys the range and builds the gun holder.
void leaveForHolder();

}  // namespace range

template <class Range>
class RangeControls : public Behaviour {
 public:
  // ---- Set in the scene ----
  Ref<AudioSource> audio1;  // the shot
  Ref<Object> handObj;
  Ref<Object> inputAcc;  // the tilt switch
  Ref<Object> fireSprite;
  Ref<Object> zoomObj;
  Ref<Object> zoomP, zoomM;
  Ref<Object> shootingRange;
  Ref<Object> applicationback;
  Ref<Object> shootObj;

  // ---- What the buttons do ----
  void fire() {
    Range::firestart = true;
    audio1->play();
    startRoutine<Range>(&Range::firespritewait);
  }
  void zoomIn() { zoomanim->setSpeed(1); }
  void zoomOut() { zoomanim->setSpeed(-1); }
  void zoomStop() { zoomanim->setSpeed(0); }
  void switchTilt() {
    range::tintTiltSwitch(*inputAcc, !Acc);
    Acc = !Acc;
  }
  void back() { range::leaveForHolder(); }

  Routine firespritewait() { return range::kick(handObj, fireSprite); }

  // The range's registration calls this for the fields, messages and routine above.
  static void registerControls(ClassBuilder<Range>& c) {
    c.field("audio1", &Range::audio1)
        .field("handObj", &Range::handObj)
        .field("inputAcc", &Range::inputAcc)
        .field("fireSprite", &Range::fireSprite)
        .field("zoomObj", &Range::zoomObj)
        .field("zoomP", &Range::zoomP)
        .field("zoomM", &Range::zoomM)
        .field("shootingRange", &Range::shootingRange)
        .field("applicationback", &Range::applicationback)
        .field("shootObj", &Range::shootObj);
    c.message("fire", &Range::fire)
        .message("zoomIn", &Range::zoomIn)
        .message("zoomOut", &Range::zoomOut)
        .message("zoomStop", &Range::zoomStop)
        .message("switchTilt", &Range::switchTilt)
        .message("back", &Range::back);
    c.routine("firespritewait", &Range::firespritewait);
  }

 protected:
  // The screen is up with the flash hidden, the zoom held and tilt aiming as given.
  void startControls(bool tiltAiming) {
    show(*fireSprite, false);
    zoomanim = animatorOf(zoomObj);
    zoomanim->setSpeed(0);
    range::screenBuilt();
    Acc = tiltAiming;
    range::tintTiltSwitch(*inputAcc, Acc);
  }

  // The shared buttons that the picked name bears; each range tests its tilt switch and its own
  // buttons before these, in its own order.
  void pressControls(const std::string& name) {
    if (name == zoomP->name()) zoomIn();
    if (name == zoomM->name()) zoomOut();
    if (name == shootObj->name()) fire();
    if (name == applicationback->name()) back();
  }

  Ref<Animator> zoomanim;
  bool Acc = false;  // tilt aiming
};

}  // namespace gunsim
