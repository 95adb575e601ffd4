// chamber3d: the drawn cylinder. Turns it every frame toward the chamber position about its
// axis; a press on the closed cylinder spins it (or stops a spin), a press on the open one
// closes it.
//
// Routine: "dragbarell". Host call: "Vibrate". Log line: "vibCH2".
// Fields: BurenceZat (closing), Spin1 (ratchet, hammer down), Spin2 (click, hammer back).
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/AudioSource.h"
#include "engine/core/Component.h"

namespace gunsim {

class chamber3d : public Behaviour {
 public:
  static inline float rotateFloat = 0.2f;  // share of the remaining turn covered per frame
  static inline bool spinTap = false;      // a spin runs; it stops at its next step once false

  // ---- Set in the scene ----
  Ref<AudioSource> BurenceZat;
  Ref<AudioSource> Spin1;
  Ref<AudioSource> Spin2;

  void onCreate() override;
  void update() override;
  void onPointerDown() override;

  void RotateBure();
  void vib();

  Routine dragbarell();

 private:
  float rotateBure = 0;  // target angle, degrees
};

}  // namespace gunsim
