// count: the cartridge counter text of whichever gun is on screen: the revolver's live
// cartridges over its chambers (the main flow's chosen kind says which; the classic flow, without
// a control panel, has only revolvers), or the pistol's cartridges over its magazine capacity
// (nothing for a capacity below 2).
#pragma once

#include "engine/base/Ref.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Component.h"

namespace gunsim {

class count : public Behaviour {
 public:
  void onCreate() override;
  void update() override;

 private:
  Ref<TextLabel> txt;
};

}  // namespace gunsim
