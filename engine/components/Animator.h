// Animator: named states, each a clip of keyframe tracks on the object or its descendants
// (local position, rotation in Euler degrees, scale, sprite colour, sprite shown, active flag).
// play(state) starts a state from its beginning; speed scales playback (0 freezes, negative
// plays backwards, clamped at the clip's ends unless it loops). A state may name the state that
// follows when it ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace gunsim {

enum class AnimProperty { Position, Rotation, Scale, Color, Shown, Active };

struct Keyframe {
  float time = 0;
  float v[4] = {0, 0, 0, 0};
};

struct AnimTrack {
  std::string path;  // below the animator's object; "" is the object itself
  AnimProperty property = AnimProperty::Position;
  std::vector<Keyframe> keys;  // sorted by time
};

struct AnimClip {
  std::vector<AnimTrack> tracks;
  bool loop = false;
  float length() const;
};

struct AnimState {
  std::string name;
  std::shared_ptr<const AnimClip> clip;
  std::string next;  // played when this state ends; empty: hold the last frame
};

class Animator final : public Component {
 public:
  // ---- States ----
  void addState(AnimState state);
  bool hasState(const std::string& name) const;
  // Starts the state from its beginning. An unknown name logs a warning and changes nothing.
  void play(const std::string& state);
  const std::string& currentState() const { return current_ ? current_->name : empty_; }
  // Seconds into the current state (game time, scaled unless unscaledTime, times speed).
  float stateTime() const { return time_; }
  bool stateFinished() const;

  // ---- Playback ----
  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }

  // The state played when the animator is first enabled (may be empty).
  std::string defaultState;
  // Plays in unscaled time, so slow motion leaves it alone (the interface's own animations).
  bool unscaledTime = false;

 protected:
  void attached() override;
  void detached() override;
  // Advances by the frame's game time and writes the tracks.
  void tick(const Time& time) override;
  void activeChanged(bool now) override;

 private:
  void apply();
  Object* target(size_t track);

  std::vector<AnimState> states_;
  const AnimState* current_ = nullptr;
  std::vector<Ref<Object>> targets_;
  float time_ = 0;
  float speed_ = 1;
  bool startedDefault_ = false;
  std::string empty_;
};

// The object's animator as a reference. When the object or its animator is missing, the
// reference fails on use with what it stood for, so only the step that needs it stops.
Ref<Animator> animatorOf(const Ref<Object>& object);

}  // namespace gunsim
