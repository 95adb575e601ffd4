#include "range/positionSc.h"

#include <string>

#include "engine/base/Math.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "range/RangeControls.h"

namespace gunsim {

namespace {

constexpr float kPull = 0.5f;     // of the way to the tilt target, every frame
constexpr float kStep = 0.02f;    // world units a frame
constexpr int kMaxSteps = 1000;   // frames one press moves for, at most
constexpr float kBoundX = 2.5f;   // either way
constexpr float kBoundUp = 1.9f;  // y
constexpr float kBoundDown = -1.2f;

// A step button, its routine and the state the ball plays while it is held.
struct StepButton {
  Ref<Object> positionSc::*button;
  Routine (positionSc::*routine)();
  const char* ball;
};

// In the order presses are tested.
const StepButton kStepButtons[] = {
    {&positionSc::positionXp, &positionSc::xplus, "loptayminus"},
    {&positionSc::objdesno, &positionSc::XXdesno, "xxdesno"},
    {&positionSc::objlevo, &positionSc::XXlevo, "xxlevo"},
    {&positionSc::dolelevo, &positionSc::YYlevo, "yylevo"},
    {&positionSc::doledesno, &positionSc::YYdesno, "yydesno"},
    {&positionSc::positionXm, &positionSc::xminus, "loptayplus"},
    {&positionSc::positionYp, &positionSc::yplus, "loptazminus"},
    {&positionSc::positionYm, &positionSc::yminus, "loptazplus"},
};

}  // namespace

// The tilt aims first.
void positionSc::onCreate() {
  loptaanim = animatorOf(lopta);
  startControls(true);
}

void positionSc::update() {
  Gyro();
  press();
  release();
}

// The tilt sets where the range stands, not how fast it goes; z is pulled to 0 as well.
void positionSc::Gyro() {
  if (!Acc) return;
  const Vec3 g = world().input().acceleration();
  Transform& range = shootingRange->transform();
  const Vec3 target{g.x * speed, g.y * speed, 0};
  const Vec3 p = range.position();
  range.setPosition(p + (target - p) * kPull);
}

// Every button whose name the pick bears acts.
void positionSc::press() {
  Input& in = world().input();
  if (!in.pointerWentDown()) return;
  Object* hit = world().pick(in.pointerPosition());
  if (!hit) return;
  const std::string& name = hit->name();
  if (name == inputAcc->name()) switchTilt();
  for (const StepButton& b : kStepButtons)
    if (name == (this->*b.button)->name()) {
      startRoutine(b.routine);
      loptaanim->play(b.ball);
    }
  pressControls(name);
}

// A release anywhere stops every step, centres the ball and holds the zoom.
void positionSc::release() {
  if (!world().input().pointerWentUp()) return;
  for (const StepButton& b : kStepButtons) stopRoutine(b.routine);
  loptaanim->play("lopta");
  zoomStop();
}

// ---- Routines -----------------------------------------------------------------------------

// The straight routines' names do not match the axis they move: "xplus" moves the range up.
Routine positionSc::xplus() {
  return steps(true, kBoundUp, {0, kStep, 0});
}
Routine positionSc::xminus() {
  return steps(true, kBoundDown, {0, -kStep, 0});
}
Routine positionSc::yplus() {
  return steps(false, kBoundX, {kStep, 0, 0});
}
Routine positionSc::yminus() {
  return steps(false, -kBoundX, {-kStep, 0, 0});
}
// The diagonals watch x only; their y has no bound.
Routine positionSc::XXdesno() {
  return steps(false, -kBoundX, {-kStep, -kStep, 0});
}
Routine positionSc::XXlevo() {
  return steps(false, kBoundX, {kStep, -kStep, 0});
}
Routine positionSc::YYlevo() {
  return steps(false, kBoundX, {kStep, kStep, 0});
}
Routine positionSc::YYdesno() {
  return steps(false, -kBoundX, {-kStep, kStep, 0});
}

// One step a frame while the watched coordinate is short of its bound in the step's direction;
// once there, the remaining iterations pass at once and the routine ends in that frame.
Routine positionSc::steps(bool watchY, float bound, Vec3 step) {
  const float way = watchY ? step.y : step.x;
  for (int i = 0; i < kMaxSteps; ++i) {
    Transform& range = shootingRange->transform();
    const Vec3 p = range.position();
    float& readout = watchY ? y : x;
    readout = watchY ? p.y : p.x;
    if (way > 0 ? readout < bound : readout > bound) {
      range.setPosition(p + step);
      co_await nextFrame();
    }
  }
}

GUNSIM_REGISTER(positionSc) {
  positionSc::registerControls(c);
  c.field("positionXp", &positionSc::positionXp)
      .field("positionXm", &positionSc::positionXm)
      .field("positionYp", &positionSc::positionYp)
      .field("positionYm", &positionSc::positionYm)
      .field("objdesno", &positionSc::objdesno)
      .field("objlevo", &positionSc::objlevo)
      .field("dolelevo", &positionSc::dolelevo)
      .field("doledesno", &positionSc::doledesno)
      .field("lopta", &positionSc::lopta)
      .field("speed", &positionSc::speed)
      .field("x", &positionSc::x)
      .field("y", &positionSc::y);
  c.routine("xplus", &positionSc::xplus)
      .routine("xminus", &positionSc::xminus)
      .routine("yplus", &positionSc::yplus)
      .routine("yminus", &positionSc::yminus)
      .routine("XXdesno", &positionSc::XXdesno)
      .routine("XXlevo", &positionSc::XXlevo)
      .routine("YYlevo", &positionSc::YYlevo)
      .routine("YYdesno", &positionSc::YYdesno);
  c.statik("firestart", &positionSc::firestart);
}

}  // namespace gunsim
