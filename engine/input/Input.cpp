/*
 * Turns backend writes into pointer and touch state that behaviours read for one frame, after
 * which endFrame ages it. A press and release arriving before the same frame are split over two,
 * by releasePending_ for the pointer and endsNextFrame for touches.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace gunsim {

namespace {

float finite(float v) {
  return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

Touch* Input::findTouch(int id) {
  for (auto& t : touches_)
    if (t.id == id && t.phase != TouchPhase::Ended) return &t;
  return nullptr;
}

void Input::touchDown(int id, Vec2 position) {
  if (findTouch(id)) {
    touchMove(id, position);
    return;
  }
  touches_.push_back({id, position, {}, TouchPhase::Began});
}

void Input::touchMove(int id, Vec2 position) {
  Touch* t = findTouch(id);
  if (!t) return;
  // Moves add up within a frame: x from 10 to 13 to 18 gives 8.
  t->delta = t->delta + (position - t->position);
  t->position = position;
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::setAcceleration(Vec3 g) {
  acceleration_ = {finite(g.x), finite(g.y), finite(g.z)};
}

void Input::setStick(Vec2 s) {
  stick_ = {std::clamp(finite(s.x), -1.0f, 1.0f), std::clamp(finite(s.y), -1.0f, 1.0f)};
}

void Input::setPointerDown(bool down) {
  if (!down && pointerDown_ && !pointerWasDown_) {
    releasePending_ = true;
    return;
  }
  if (down) releasePending_ = false;
  pointerDown_ = down;
}

void Input::touchUp(int id) {
  Touch* t = findTouch(id);
  if (!t) return;
  if (t->phase == TouchPhase::Began)
    t->endsNextFrame = true;
  else
    t->phase = TouchPhase::Ended;
}

void Input::endFrame() {
  // Copied before the held release is applied, so the next frame sees the pointer go up.
  pointerWasDown_ = pointerDown_;
  if (releasePending_) {
    pointerDown_ = false;
    releasePending_ = false;
  }
  back_ = false;
  // Must come before the loop, or touches turned Ended there would vanish before a frame saw them.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (auto& t : touches_) {
    t.phase = t.endsNextFrame ? TouchPhase::Ended : TouchPhase::Stationary;
    t.endsNextFrame = false;
    t.delta = {};
  }
}

}  // namespace gunsim
