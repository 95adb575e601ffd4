// heldRevolver: the range's hand holds the revolver chosen in the gun holder (thegame.sceneInt,
// 1 to 10; the first for a number outside the list). That one of its revolver pictures stays,
// the others go inactive, and the muzzle flash moves to the chosen revolver's muzzle.
//
// Fields: revolvers (the pictures, in the holder's order), muzzle (the name of the child that
// marks each picture's muzzle), flash.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace gunsim {

class heldRevolver : public Behaviour {
 public:
  // ---- Set in the scene ----
  std::vector<Ref<Object>> revolvers;
  std::string muzzle = "muzzle";
  Ref<Object> flash;

  void onCreate() override;
};

}  // namespace gunsim
