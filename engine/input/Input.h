// Input state for one frame, written by a backend (or the test harness) before the frame runs.
// Positions are in pixels with the origin at the bottom-left of the screen.
#pragma once

#include <utility>
#include <vector>

#include "engine/base/Math.h"

namespace gunsim {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int id = 0;
  Vec2 position;
  Vec2 delta;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
  bool endsNextFrame = false;  // lifted in the frame it began
};

class Input {
 public:
  // ---- What behaviours read ----
  // The primary pointer: the mouse, or the first touch.
  bool pointerWentDown() const { return pointerDown_ && !pointerWasDown_; }
  bool pointerHeld() const { return pointerDown_; }
  bool pointerWentUp() const { return !pointerDown_ && pointerWasDown_; }
  Vec2 pointerPosition() const { return pointer_; }
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  bool backKeyWentDown() const { return back_; }
  // The back key for one reader only (an open panel closes on it): whoever takes it this frame
  // gets true, and it has not gone down for the readers after.
  bool takeBackKey() { return std::exchange(back_, false); }
  // Acceleration in g; a phone held flat reads (0, 0, -1).
  Vec3 acceleration() const { return acceleration_; }
  // A game controller's aiming stick (its right stick or d-pad): each axis -1..1, x to the right,
  // y up; zero at rest or with no controller.
  Vec2 stick() const { return stick_; }

  // ---- What backends write, before the frame ----
  // A release that comes before any frame has seen its press is held over to the next frame,
  // so a quick tap is still a press and then a release.
  void setPointer(Vec2 position, bool down) {
    pointer_ = position;
    setPointerDown(down);
  }
  void movePointer(Vec2 position) { pointer_ = position; }
  void setPointerDown(bool down);
  void touchDown(int id, Vec2 position);
  void touchMove(int id, Vec2 position);
  void touchUp(int id);
  void pressBack() { back_ = true; }
  // A reading that is not a finite number (a driver can send one) is taken as 0 on that axis.
  void setAcceleration(Vec3 g);
  void setStick(Vec2 s);

  // Called by the frame loop after the frame: edges become levels, ended touches go.
  void endFrame();

 private:
  Touch* findTouch(int id);
  Vec2 pointer_;
  bool pointerDown_ = false;
  bool pointerWasDown_ = false;
  bool releasePending_ = false;
  bool back_ = false;
  Vec3 acceleration_{0, 0, -1};
  Vec2 stick_;
  std::vector<Touch> touches_;
};

}  // namespace gunsim
