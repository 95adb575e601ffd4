// gizmo: lets the player pull the pistol's slide back with a finger. It sits on the slide (which
// has a collider and an animator), keeps the slide between its limits every frame, and tells the
// pistol on "Telo" when the slide is pressed, pulled past its rear limit and let go.
//
// Sends to "Telo": "repetirReflectionDOWN" (press), "recoil" (press while jammed),
// "repetirReflection" (past the rear limit, once per press), "repetirReflectionUP" (release).
// Fields: XlockMin (forward rest x), XlockMax (rear limit x, XlockMax <= XlockMin).
// Scene objects: "Click" (audio source).
#pragma once

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/core/Component.h"

namespace gunsim {

class gizmo : public Behaviour {
 public:
  // ---- Set in the scene ----
  float XlockMin = 0;
  float XlockMax = 0;

  void start() override;
  void update() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;

  bool isOn = false;  // armed, and the rear limit not reached yet

 private:
  void send(const char* message);
  Vec3 pointerWorld() const;

  Vec3 screenPoint{};
  Vec3 offset{};
  float lockedYPosition = 0;
  Ref<Animator> repet;
  Ref<AudioSource> TrigerAudio;
};

}  // namespace gunsim
