// positionSR: the joystick range. Aiming moves the range (shootingRange) at a speed: every frame
// by the joystick's direction, or by the tilt when the tilt switch has turned tilt aiming on,
// each over 50, against the push in x and with it in y, so the aim follows the push. The range
// is held within 2 of the centre before each frame's move. The zoom, fire, tilt and back
// buttons are the ranges' shared ones (RangeControls). Buttons are picked by name.
//
// Fields: those of RangeControls; readouts XxTemp, YYTemp. Reads VirtualJoystickRegion.x and .y.
// Writes firestart.
#pragma once

#include "range/RangeControls.h"

namespace gunsim {

class positionSR : public RangeControls<positionSR> {
 public:
  // Raised by every shot; a target takes one hole for it and clears it.
  static inline bool firestart = false;

  // This frame's move of the range.
  float XxTemp = 0, YYTemp = 0;

  void onCreate() override;
  void update() override;

  // One frame's move of the range.
  void Gyro();

 private:
  void press();
};

}  // namespace gunsim
