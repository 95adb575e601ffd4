// meta: a target. Each shot of either range leaves one bullet hole, on the first target whose
// step sees the shot: a copy of the hole object, which stands at the aim point and is kept
// inactive as the pattern, made a child of the target where it stands, so that it moves with the
// target and the range from then on. A shot fired while no target exists waits for the first one
// made. A target keeps at most maxHoles holes; past that the oldest goes.
//
// Fields: hole, maxHoles. Routine: "holewait". Reads and clears positionSR.firestart and
// positionSc.firestart.
#pragma once

#include <deque>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace gunsim {

class meta : public Behaviour {
 public:
  // ---- Set in the scene ----
  Ref<Object> hole;
  int maxHoles = 300;

  void update() override;

  Routine holewait();

 private:
  void keepAtMost(int count);

  std::deque<Ref<Object>> holes;  // oldest first
};

}  // namespace gunsim
