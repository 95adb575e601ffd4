#include "pistol/gizmo.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "panel/guicontrol.h"
#include "pistol/Control.h"
#include "pistol/shakeRotate.h"

namespace gunsim {

namespace {

Camera& cameraOf(World& w) {
  Camera* c = w.mainCamera();
  if (!c) throw GameError("no camera to drag the slide through");
  return *c;
}

}  // namespace

void gizmo::start() {
  repet = animatorOf(&object());
  Object* click = world().findObject("Click");
  AudioSource* a = click ? click->get<AudioSource>() : nullptr;
  TrigerAudio = a ? Ref<AudioSource>(a) : Ref<AudioSource>::missing("audio source on Click");
}

// Found again for every message: the pistol may have been replaced meanwhile.
void gizmo::send(const char* message) {
  world().find("Telo")->sendMessage(message);
}

// Reads the world x and writes the local x: the slide's parent places both alike.
void gizmo::update() {
  float x = object().transform().position().x;
  if (Control::repetirOn)
    x = XlockMax;  // held at the rear while the slide is locked back
  else if (x < XlockMax)
    x = XlockMax;
  else if (x > XlockMin)
    x = XlockMin;
  object().transform().setLocalPosition({x, 0, 0});
}

Vec3 gizmo::pointerWorld() const {
  Vec2 p = world().input().pointerPosition();
  return cameraOf(world()).screenToWorldPoint({p.x, lockedYPosition, screenPoint.z});
}

void gizmo::onPointerDown() {
  send("repetirReflectionDOWN");
  if (guicontrol::settingsBool) return;
  if (Control::stuck) {
    send("recoil");
  } else {
    isOn = true;
    shakeRotate::tilt(0.1f, 1);
    repet->setSpeed(0);
    repet->setEnabled(false);  // the drag moves the slide now, not its clips
    lockedYPosition = 0;
    Vec3 at = object().transform().position();
    screenPoint = cameraOf(world()).worldToScreenPoint(at);
    offset = at - pointerWorld();
  }
  TrigerAudio->play();
}

// Follows the pointer's horizontal movement only; update keeps it within the limits.
void gizmo::onPointerDrag() {
  object().transform().setPosition(pointerWorld() + offset);
  if (isOn && object().transform().localPosition().x < XlockMax) {
    isOn = false;
    send("repetirReflection");
  }
}

void gizmo::onPointerUp() {
  send("repetirReflectionUP");
  repet->setEnabled(true);
  shakeRotate::tilt(0.1f, 0);
  if (object().transform().localPosition().x < XlockMax) {
    repet->setSpeed(0.1f);
    repet->play("repetir");
  }
}

GUNSIM_REGISTER(gizmo) {
  c.field("XlockMin", &gizmo::XlockMin).field("XlockMax", &gizmo::XlockMax);
}

}  // namespace gunsim
