// gunempty: the ejector button. A press on the open cylinder tips the gun, pushes the rod, drops
// the cases one by one with a sound and holds guncontrol's ejection request up for 1 s. It also
// marks the run as having ejected ("runonceS" in the store), which ends the loading help.
//
// Routines: "gunwait", "shellwait". Store key: "runonceS".
// Fields: Prazni (one case falling), gunobj (animator: "gunanime", "gunanime stop"), emptyobj
// (animator: "emptyanim", "emptystop"), caseEFF and roundEFF (the fired cases and the live
// rounds the rod pushes out, as falling particles).
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "engine/core/Component.h"

namespace gunsim {

class gunempty : public Behaviour {
 public:
  // ---- Set in the scene ----
  Ref<AudioSource> Prazni;
  Ref<Object> gunobj;
  Ref<Object> emptyobj;
  Ref<ParticleEffect> caseEFF;
  Ref<ParticleEffect> roundEFF;

  void onCreate() override;
  void onPointerDown() override;

  Routine gunwait();
  Routine shellwait();

 private:
  void takeOut();

  Ref<Animator> anime;
  Ref<Animator> anime2;
  int brojac = 0;                            // cases still to drop
  std::vector<Ref<ParticleEffect>> falling;  // pushed out, not yet fallen
};

}  // namespace gunsim
