/*
 * Each update derives the target angle from guncontrol::metakid and, while following is on, eases
 * the object part of the way there.
 */
#include "revolver/Spinning.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "revolver/chamber3d.h"
#include "revolver/guncontrol.h"

namespace gunsim {

void Spinning::update() {
  rotateChamber = guncontrol::metakid - 60;
  if (SpiningBool) rotate();
}

void Spinning::rotate() {
  Transform& t = object().transform();
  Quat target = Quat::axisAngle({0, 0, 1}, static_cast<float>(rotateChamber));
  // Covers a share of what is left: at a rate of 0.2, a target 60 degrees away is approached by
  // 12, then 9.6.
  t.setRotation(slerp(t.rotation(), target, chamber3d::rotateFloat));
}

void Spinning::onPointerDown() {
  SpiningBool = !SpiningBool;
}

GUNSIM_REGISTER(Spinning) {
  c.message("rotate", &Spinning::rotate);
}

}  // namespace gunsim
