#include "revolver/chamber3d.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "revolver/backtriger.h"
#include "revolver/guncontrol.h"
#include "revolver/lockSC.h"
#include "services/HostActivity.h"

namespace gunsim {

void chamber3d::onCreate() {
  rotateFloat = 0.2f;
  spinTap = false;
}

// Chamber 1 is drawn at 0°, chamber 2 at 60° and so on, whatever the chamber count.
void chamber3d::update() {
  rotateBure = static_cast<float>(guncontrol::metakid - 60);
  RotateBure();
}

// About the cylinder's own axis, in the frame that carries it, so the drum turns with the gun
// when the gun tilts or swings it out.
void chamber3d::RotateBure() {
  Transform& t = object().transform();
  t.setLocalRotation(slerp(t.localRotation(), Quat::axisAngle({1, 0, 0}, rotateBure), rotateFloat));
}

void chamber3d::onPointerDown() {
  if (!lockSC::locktrig) {
    spinTap = !spinTap;
    // A spin still waiting out its step would otherwise run on beside the new one.
    stopRoutine(&chamber3d::dragbarell);
    startRoutine(&chamber3d::dragbarell);
    return;
  }
  // Closing by the cylinder: no latch animation, and a waiting help prompt stays.
  BurenceZat->play();
  lockSC::locktrig = false;
  guncontrol::stepForward();
}

// b from 1 to 5 leaves 31 to 35 steps with the hammer back and 19 to 23 with it down; neither
// is a multiple of six, so a spin never ends where it began on six chambers.
Routine chamber3d::dragbarell() {
  rotateFloat = 0.3f;
  const int b = Random::rangeInclusive(1, 5);
  if (backtriger::backtrig1) {
    for (int i = b; i <= 35 && spinTap; ++i) {
      Spin2->play();
      vib();
      guncontrol::stepBack();
      co_await seconds(0.04f);
    }
  } else {
    for (int i = b; i <= 23 && spinTap; ++i) {
      if (!Spin1->isPlaying()) {
        Spin1->play();
        vib();
      }
      guncontrol::stepBack();
      co_await seconds(0.061f);
    }
  }
  spinTap = false;
}

void chamber3d::vib() {
  if (!guncontrol::vibrationOn()) return;
  Log::info("vibCH2");
  hostCall(world(), "Vibrate", {"2"});
}

GUNSIM_REGISTER(chamber3d) {
  c.field("BurenceZat", &chamber3d::BurenceZat)
      .field("Spin1", &chamber3d::Spin1)
      .field("Spin2", &chamber3d::Spin2);
  c.message("RotateBure", &chamber3d::RotateBure).message("vib", &chamber3d::vib);
  c.routine("dragbarell", &chamber3d::dragbarell);
  c.statik("rotateFloat", &chamber3d::rotateFloat).statik("spinTap", &chamber3d::spinTap);
}

}  // namespace gunsim
