/*
 * Plays keyframed states. play() picks a state, resets time_ and writes the first pose; tick()
 * then advances time_ in the Animation stage, wraps or clamps it or moves on to the next state,
 * and apply() samples the tracks and writes them to their targets. play() also sizes targets_ to
 * the clip, so slot i belongs to track i.
 */
#include "engine/components/Animator.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace gunsim {

float AnimClip::length() const {
  // Keys are sorted by time, so the last one ends its track; a clip with no keys lasts 0.
  float l = 0;
  for (auto& t : tracks)
    if (!t.keys.empty()) l = std::max(l, t.keys.back().time);
  return l;
}

Ref<Animator> animatorOf(const Ref<Object>& object) {
  if (!object) return Ref<Animator>::missing("animator (its object is not set)");
  if (Animator* a = object->get<Animator>()) return a;
  return Ref<Animator>::missing("animator on " + object->name());
}

void Animator::attached() {
  world().joinTicks(*this, World::TickStage::Animation);
}
void Animator::detached() {
  world().leaveTicks(*this, World::TickStage::Animation);
}

void Animator::activeChanged(bool now) {
  // The default starts once, at the first activation that finds one set. An unknown default is
  // passed over without play()'s warning and is not tried again.
  if (now && !startedDefault_ && !defaultState.empty()) {
    startedDefault_ = true;
    if (hasState(defaultState)) {
      play(defaultState);
      return;
    }
  }
}

// Adding a new name leaves no state playing, so currentState() is empty until the next play().
void Animator::addState(AnimState state) {
  for (auto& s : states_)
    if (s.name == state.name) {
      s = std::move(state);
      return;
    }
  states_.push_back(std::move(state));
  current_ = nullptr;  // addresses may have moved
}

bool Animator::hasState(const std::string& name) const {
  return std::any_of(states_.begin(), states_.end(), [&](auto& s) { return s.name == name; });
}

void Animator::play(const std::string& state) {
  auto it = std::find_if(states_.begin(), states_.end(), [&](auto& s) { return s.name == state; });
  if (it == states_.end()) {
    Log::warning("Animator on " + object().name() + " has no state " + state);
    return;
  }
  current_ = &*it;
  time_ = 0;
  targets_.assign(current_->clip ? current_->clip->tracks.size() : 0, Ref<Object>());
  World& w = world();
  if (w.tracing()) w.emit({EventKind::Anim, object().instancePath(), state, 0, {}});
  apply();
}

bool Animator::stateFinished() const {
  if (!current_ || !current_->clip || current_->clip->loop) return false;
  return speed_ >= 0 ? time_ >= current_->clip->length() : time_ <= 0;
}

void Animator::tick(const Time& time) {
  if (!activeAndEnabled() || !current_ || !current_->clip) return;
  float dt = unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
  float length = current_->clip->length();
  time_ += dt * speed_;
  if (current_->clip->loop && length > 0) {
    // fmod keeps the sign, so backwards play needs the correction: with length 2, 2.3 wraps to 0.3
    // and -0.3 to 1.7.
    time_ = std::fmod(time_, length);
    if (time_ < 0) time_ += length;
  } else if (time_ >= length && speed_ > 0 && !current_->next.empty()) {
    apply();  // land on the last frame before moving on
    // The next state starts at 0; time run past the end is not carried over.
    play(current_->next);
    return;
  } else {
    time_ = std::clamp(time_, 0.0f, length);
  }
  apply();
}

Object* Animator::target(size_t track) {
  // A found target is kept for later frames; a dead or still missing one is searched for again at
  // each use.
  if (Object* o = targets_[track].get()) return o;
  Object* o = object().findPath(current_->clip->tracks[track].path);
  targets_[track] = o;
  return o;
}

static void sample(const AnimTrack& track, float t, float out[4]) {
  const auto& k = track.keys;
  // The two early returns hold the end values outside the keys, and they guarantee that a key on
  // each side of t exists for the search below.
  if (t <= k.front().time) {
    std::copy(k.front().v, k.front().v + 4, out);
    return;
  }
  if (t >= k.back().time) {
    std::copy(k.back().v, k.back().v + 4, out);
    return;
  }
  auto hi = std::upper_bound(k.begin(), k.end(), t,
                             [](float x, const Keyframe& f) { return x < f.time; });
  auto lo = hi - 1;
  // On/off tracks hold the earlier key until the next one. The others blend: keys 10 at 0 s and 20
  // at 2 s give 12.5 at 0.5 s, as u is 0.25.
  bool stepped = track.property == AnimProperty::Shown || track.property == AnimProperty::Active;
  float span = hi->time - lo->time;
  float u = stepped || span <= 0 ? 0 : (t - lo->time) / span;
  for (int i = 0; i < 4; ++i) out[i] = lo->v[i] + (hi->v[i] - lo->v[i]) * u;
}

void Animator::apply() {
  const AnimClip& clip = *current_->clip;
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimTrack& track = clip.tracks[i];
    // sample() reads the first and last key, so it must not get an empty track.
    if (track.keys.empty()) continue;
    Object* o = target(i);
    if (!o) continue;
    float v[4];
    sample(track, time_, v);
    Transform& t = o->transform();
    switch (track.property) {
      case AnimProperty::Position:
        t.setLocalPosition({v[0], v[1], v[2]});
        break;
      case AnimProperty::Rotation:
        t.setLocalEulerAngles({v[0], v[1], v[2]});
        break;
      case AnimProperty::Scale:
        t.setLocalScale({v[0], v[1], v[2]});
        break;
      case AnimProperty::Color:
        if (auto* d = o->get<Drawable>()) d->color = {v[0], v[1], v[2], v[3]};
        break;
      case AnimProperty::Shown:
        if (auto* d = o->get<Drawable>()) d->setShown(v[0] > 0.5f);
        break;
      case AnimProperty::Active:
        o->setActive(v[0] > 0.5f);
        break;
    }
  }
}

}  // namespace gunsim
