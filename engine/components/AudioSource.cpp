/*
 * Tracks playback in position_ and playing_ and tells the world's audio backend about starts,
 * stops and changed settings. tick() moves the position in the Sound stage and decides when a clip
 * that does not loop has ended.
 */
#include "engine/components/AudioSource.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace gunsim {

void AudioSource::attached() {
  world().joinTicks(*this, World::TickStage::Sound);
}

void AudioSource::detached() {
  world().audio().forget(*this);
  world().leaveTicks(*this, World::TickStage::Sound);
}

// Reactivation does not resume a stopped clip: only playOnEnable starts it again here, from
// position 0.
void AudioSource::activeChanged(bool now) {
  if (now && playOnEnable)
    play();
  else if (!now && playing_)
    stop();
}

void AudioSource::play() {
  if (!object().activeInHierarchy() || !enabled()) return;  // an inactive source stays silent
  // A missing or zero-length clip does not play; tick() relies on this, as its wrapping loops
  // would never end with length 0.
  playing_ = clip && clip->length() > 0;
  position_ = 0;
  World& w = world();
  if (w.tracing())
    w.emit({EventKind::Sound, object().name(), clip ? clip->name : std::string(), pitch_, {}});
  if (playing_) w.audio().play(*this);
}

void AudioSource::stop() {
  if (!playing_) return;
  playing_ = false;
  world().audio().stop(*this);
}

void AudioSource::setVolume(float v) {
  volume_ = v;
  if (playing_) world().audio().update(*this);
}

void AudioSource::setPitch(float p) {
  pitch_ = p;
  if (playing_) world().audio().update(*this);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (playing_) world().audio().update(*this);
}

// Sound keeps its pace in slow motion and while its object is inactive.
void AudioSource::tick(const Time& time) {
  if (!playing_) return;
  float unscaledDt = time.unscaledDeltaTime;
  float length = clip->length();
  // At pitch 2 a 0.5 s frame moves 1 s through the clip; a negative pitch moves backwards, hence
  // the checks below 0.
  position_ += unscaledDt * pitch_;
  if (loop_) {
    while (position_ >= length) position_ -= length;
    while (position_ < 0) position_ += length;
  } else if (position_ >= length || position_ < 0) {
    playing_ = false;
  }
}

}  // namespace gunsim
