// The two ranges for the tests: the tilt range as its scene opens, and the joystick range as a
// player reaches it from the classic gun holder; with what a player sees of them.
#pragma once

#include <string>
#include <vector>

#include "classic/thegame.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "range/VirtualJoystickRegion.h"
#include "tests/classic/ClassicSim.h"
#include "tests/support/GameContent.h"

namespace gunsim::test {

// What both ranges show: the range that aiming moves, the hand, the holes.
template <class Base>
class RangeView : public Base {
 public:
  Object& object(const std::string& name) {
    Object* o = this->world().findObject(name);
    if (!o) throw GameError("no active object named " + name);
    return *o;
  }
  Vec3 range() { return object("Range").transform().position(); }
  void placeRange(Vec3 at) { object("Range").transform().setPosition(at); }
  float zoom() { return object("Zoom").transform().localScale().x; }
  // The live holes, oldest first.
  std::vector<Object*> holes() {
    std::vector<Object*> out;
    this->world().forEachObject([&](Object& o) {
      if (o.name() == "hole(Clone)" && !o.destroyed()) out.push_back(&o);
      return true;
    });
    return out;
  }
  // Pointer down at a pixel, held there; one frame.
  void holdAt(Vec2 pixels) { this->pressAt(pixels); }
  // The held pointer moves to a pixel; one frame.
  void moveTo(Vec2 pixels) {
    this->world().input().movePointer(pixels);
    this->world().input().touchMove(0, pixels);
    this->frame();
  }
  // The joystick's pictures drawn this frame (base, knob), in overlay pixels.
  std::vector<Rect> joystickDrawn() {
    std::vector<Rect> out;
    for (const OverlayCommand& c : this->world().overlay().commands())
      if (c.texture) out.push_back(c.rect);
    return out;
  }
};

// The tilt range, as `gunsim --scene shooting` opens it, with the phone held level.
class TiltRangeSim : public RangeView<Sim> {
 public:
  TiltRangeSim() {
    startScene(*this, "shooting");
    tilt({0, 0, -1});
    frame();
  }
};

// The joystick range, opened from the gun holder with that revolver in it.
class JoystickRangeSim : public RangeView<ClassicSim> {
 public:
  explicit JoystickRangeSim(int revolver = 4) {
    toHolder(revolver);
    tap("rangeBtn");
    advance(0.4f);
  }
  // A point in the joystick's region, and one in the other half of the screen.
  Vec2 lowerLeft() { return {world().screenSize().x * 0.2f, world().screenSize().y * 0.25f}; }
  Vec2 upperRight() { return {world().screenSize().x * 0.6f, world().screenSize().y * 0.8f}; }
  Vec2 joystick() { return {VirtualJoystickRegion::x, VirtualJoystickRegion::y}; }
};

}  // namespace gunsim::test
