#include "range/VirtualJoystickRegion.h"

#include <cmath>
#include <string>

#include "engine/base/Chars.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Overlay.h"

namespace gunsim {

namespace {

// Numbers in the log as short as they read exactly: "720", "432.5".
std::string text(float v) {
  return shortestText(v);
}

std::string text(Vec3 v) {
  return "(" + text(v.x) + ", " + text(v.y) + ", " + text(v.z) + ")";
}

void zeroIfNotANumber(float& v) {
  if (std::isnan(v)) v = 0;
}

// Content names a region by name or by its number; other numbers show nothing.
void setRegion(VirtualJoystickRegion& j, const Value& v, FieldContext&) {
  using R = VirtualJoystickRegion::Region;
  if (v.kind() == Value::Kind::Number) {
    j.region = static_cast<R>(v.asInt());
    return;
  }
  const std::string& name = v.asString();
  if (name == "LEFT")
    j.region = R::LEFT;
  else if (name == "RIGHT")
    j.region = R::RIGHT;
  else if (name == "BOTTOMLEFT")
    j.region = R::BOTTOMLEFT;
  else if (name == "BOTTOMRIGHT")
    j.region = R::BOTTOMRIGHT;
  else
    throw ContentError("unknown region " + name + " (LEFT, RIGHT, BOTTOMLEFT, BOTTOMRIGHT)",
                       v.line());
}

}  // namespace

void VirtualJoystickRegion::onCreate() {
  invertY = true;
}

void VirtualJoystickRegion::update() {
  zeroIfNotANumber(x);
  zeroIfNotANumber(y);
}

void VirtualJoystickRegion::onOverlay(Overlay& overlay) {
  Input& in = world().input();
  const float width = overlay.screenWidth(), height = overlay.screenHeight();
  if (in.pointerWentDown()) press(in.pointerPosition(), width, height);
  if (in.pointerWentUp()) {
    if (dissapearOnRelease) draw = false;
    x = 0;
    y = 0;
  }
  const Vec2 stick = in.stick();
  const bool held = draw && in.pointerHeld();
  if (!held && stick.length() > 0) {
    stickPushed = true;
    drawAt(overlay, draw ? Vec2{mouseDownPosition.x, mouseDownPosition.y} : restSpot(width, height),
           height);
  } else {
    if (stickPushed) x = y = 0;
    stickPushed = false;
    if (draw) drawAt(overlay, {mouseDownPosition.x, mouseDownPosition.y}, height);
  }
  zeroIfNotANumber(x);
  zeroIfNotANumber(y);
}

// Every press hides the joystick first; it shows again only for a press inside its region.
void VirtualJoystickRegion::press(Vec2 at, float width, float height) {
  mouseDownPosition = {at.x, at.y, 0};
  const int half = static_cast<int>(width) / 2;
  const float bottom = regionHeight * height;
  Log::info("Mouse: " + text(mouseDownPosition) + " width:" + std::to_string(half) +
            " height: " + text(height) + " regionHeight: " + text(bottom));
  const bool left = at.x < static_cast<float>(half);
  const bool low = at.y < bottom;
  const char* taken = nullptr;  // the region's name in the log
  switch (region) {
    case Region::LEFT:
      if (left) taken = "LEFT";
      break;
    case Region::RIGHT:
      if (!left) taken = "Right";
      break;
    case Region::BOTTOMLEFT:
      if (left && low) taken = "BL";
      break;
    case Region::BOTTOMRIGHT:
      if (!left && low) taken = "BR";
      break;
  }
  draw = taken != nullptr;
  if (taken) Log::info(taken);
}

// The base centred on the press point (overlay y runs down); the knob on the pointer while it is
// held, or pushed all the way by the stick, never farther than thumbMaxDistance from the base's
// centre. The direction comes from the knob's unclamped offset.
void VirtualJoystickRegion::drawAt(Overlay& overlay, Vec2 at, float height) {
  const Rect base{at.x - backgroundWidth / 2, height - at.y - backgroundHeight / 2, backgroundWidth,
                  backgroundHeight};
  Rect knob{at.x - thumbWidth / 2, height - at.y - thumbHeight / 2, thumbWidth, thumbHeight};
  const Vec2 centre{at.x, height - at.y};
  const Input& in = world().input();
  const bool aimed = stickPushed || in.pointerHeld();
  if (aimed) {
    Vec2 d{in.stick().x, -in.stick().y};
    if (!stickPushed) {
      const Vec2 p = in.pointerPosition();
      knob.x = p.x - thumbWidth / 2;
      knob.y = height - p.y - thumbHeight / 2;
      d = Vec2{p.x, height - p.y} - centre;
    }
    const float length = d.length();
    if (stickPushed || length > thumbMaxDistance) {
      const Vec2 k = centre + d * (thumbMaxDistance / length);
      knob.x = k.x - thumbWidth / 2;
      knob.y = k.y - thumbHeight / 2;
    }
    x = d.x / length;
    y = (invertY ? d.y : -d.y) / length;
  }
  overlay.drawTexture(base, joystickBackground, ScaleMode::ScaleToFit);
  overlay.drawTexture(knob, joystickThumb, ScaleMode::ScaleToFit);
}

// Where the joystick shows for a controller's stick: a little in from its region's corner.
Vec2 VirtualJoystickRegion::restSpot(float width, float height) const {
  const float margin = 0.06f * height;
  const float fromSide = backgroundWidth / 2 + margin;
  const float up = backgroundHeight / 2 + margin;
  const bool right = region == Region::RIGHT || region == Region::BOTTOMRIGHT;
  return {right ? width - fromSide : fromSide, up};
}

GUNSIM_REGISTER(VirtualJoystickRegion) {
  using J = VirtualJoystickRegion;
  c.field("joystickBackground", &J::joystickBackground)
      .field("joystickThumb", &J::joystickThumb)
      .field("backgroundWidth", &J::backgroundWidth)
      .field("backgroundHeight", &J::backgroundHeight)
      .field("thumbWidth", &J::thumbWidth)
      .field("thumbHeight", &J::thumbHeight)
      .field("thumbMaxDistance", &J::thumbMaxDistance)
      .field("dissapearOnRelease", &J::dissapearOnRelease)
      .field("regionHeight", &J::regionHeight);
  c.custom("region", "LEFT, RIGHT, BOTTOMLEFT or BOTTOMRIGHT", setRegion);
  c.statik("x", &J::x).statik("y", &J::y);
}

}  // namespace gunsim
