// VirtualJoystickRegion: the on-screen joystick, drawn in the view's overlay. A press inside its
// region of the screen brings it up there; while the pointer is held the knob follows it, kept
// within thumbMaxDistance of the base, and x, y give the direction of the push as a unit vector
// (a direction only, never part of a push). On release x, y fall to 0 and, if
// dissapearOnRelease, the joystick hides. A game controller's aiming stick pushes it the same
// way while no finger holds it; the joystick shows at its rest spot for that.
//
// Fields: joystickBackground, joystickThumb (pictures), backgroundWidth, backgroundHeight,
// thumbWidth, thumbHeight, thumbMaxDistance (pixels), dissapearOnRelease, region (LEFT, RIGHT,
// BOTTOMLEFT, BOTTOMRIGHT), regionHeight (of the screen's height, for the bottom regions).
// Writes its statics x and y, read by positionSR. Logs "Mouse: ..." and the region on a press.
#pragma once

#include <memory>

#include "engine/base/Math.h"
#include "engine/base/Texture.h"
#include "engine/core/Component.h"

namespace gunsim {

class VirtualJoystickRegion : public Behaviour {
 public:
  enum class Region { LEFT = 0, RIGHT = 1, BOTTOMLEFT = 2, BOTTOMRIGHT = 3 };

  // The pushed direction: x to the right; y down the screen (up when invertY is off).
  static inline float x = 0;
  static inline float y = 0;

  // ---- Set in the scene ----
  std::shared_ptr<Texture> joystickBackground;
  std::shared_ptr<Texture> joystickThumb;
  float backgroundWidth = 0, backgroundHeight = 0;  // pixels
  float thumbWidth = 0, thumbHeight = 0;            // pixels
  float thumbMaxDistance = 0;                       // pixels from the base's centre
  bool dissapearOnRelease = false;
  Region region = Region::LEFT;
  float regionHeight = 0;  // 0..1 of the screen's height, from the bottom

  void onCreate() override;
  void update() override;
  // Called for the overlay's layout and again for its repaint, so twice a frame.
  void onOverlay(Overlay& overlay) override;

 private:
  void press(Vec2 at, float width, float height);
  void drawAt(Overlay& overlay, Vec2 base, float height);
  Vec2 restSpot(float width, float height) const;

  bool invertY = false;
  Vec3 mouseDownPosition;  // pixels from the bottom-left
  bool draw = false;
  bool stickPushed = false;  // a controller's stick aims, no finger holds the joystick
};

}  // namespace gunsim
