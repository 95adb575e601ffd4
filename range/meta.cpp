#include "range/meta.h"

#include "engine/components/Copy.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "range/positionSR.h"
#include "range/positionSc.h"

namespace gunsim {

void meta::update() {
  if (positionSR::firestart || positionSc::firestart) startRoutine(&meta::holewait);
}

// The flag is cleared in the step that saw it, so one shot makes one hole in all. Only one
// range is up at a time; the joystick range's shot is taken first should both be raised.
Routine meta::holewait() {
  Object& made = copyObject(world(), *hole);
  made.setParent(&object(), true);
  made.setActive(true);
  holes.emplace_back(&made);
  keepAtMost(maxHoles);
  if (positionSR::firestart)
    positionSR::firestart = false;
  else
    positionSc::firestart = false;
  co_await seconds(0.1f);
}

void meta::keepAtMost(int count) {
  while (!holes.empty() && (static_cast<int>(holes.size()) > count || !holes.front())) {
    if (Object* oldest = holes.front().get()) world().destroy(*oldest);
    holes.pop_front();
  }
}

GUNSIM_REGISTER(meta) {
  c.field("hole", &meta::hole);
  c.custom("maxHoles", "int", [](meta& m, const Value& v, FieldContext&) {
    m.maxHoles = v.asInt();
    if (m.maxHoles < 1) throw ContentError("maxHoles must be at least 1", v.line());
  });
  c.routine("holewait", &meta::holewait);
}

}  // namespace gunsim
