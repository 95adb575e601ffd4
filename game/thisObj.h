// thisObj: one item of a gun menu. Shows itself and its caption when its number is selected,
// animates in and out as the selection moves, and picks the gun when the pointer is released on
// it. A hidden item's collider is off, so only an item on show takes the pick.
//
// Fields: NumObj, TextObj. Reads "ClipAudio" (pick sound). States played on the item: "in",
// "enter", "exit", "out", "down"; on the caption: "txtiddle", "txtanim".
// Routines: textWait, inWait, down.
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Component.h"

namespace gunsim {

class thisObj : public Behaviour {
 public:
  int NumObj = 0;
  Ref<Object> TextObj;

  void onCreate() override;
  void update() override;
  void onPointerUp() override;
  void thisObjStart();

  Routine textWait();
  Routine inWait();
  Routine down();

 private:
  void showSprite(bool shown);

  Ref<Animator> TextObjA;
  Ref<Animator> animObj;
  Ref<AudioSource> OnMenuSwitch;
  int test1 = 0;
};

}  // namespace gunsim
