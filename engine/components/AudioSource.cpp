#include "engine/components/AudioSource.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace gunsim {

void AudioSource::attached() {
  world().enlist<AudioSource>(this);
}

void AudioSource::detached() {
  if (auto* out = world().services().audio) out->forget(*this);
  world().delist<AudioSource>(this);
}

void AudioSource::activeChanged(bool now) {
  if (now && playOnEnable)
    play();
  else if (!now && playing_)
    stop();
}

void AudioSource::play() {
  if (!object().activeInHierarchy() || !enabled()) return;  // an inactive source stays silent
  playing_ = clip && clip->length() > 0;
  position_ = 0;
  World& w = world();
  if (w.tracing())
    w.emit({EventKind::Sound, object().name(), clip ? clip->name : std::string(), pitch_, {}});
  if (playing_)
    if (auto* out = w.services().audio) out->play(*this);
}

void AudioSource::stop() {
  if (!playing_) return;
  playing_ = false;
  if (auto* out = world().services().audio) out->stop(*this);
}

void AudioSource::setVolume(float v) {
  volume_ = v;
  if (playing_)
    if (auto* out = world().services().audio) out->update(*this);
}

void AudioSource::setPitch(float p) {
  pitch_ = p;
  if (playing_)
    if (auto* out = world().services().audio) out->update(*this);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (playing_)
    if (auto* out = world().services().audio) out->update(*this);
}

void AudioSource::advance(float unscaledDt) {
  if (!playing_) return;
  float length = clip->length();
  position_ += unscaledDt * pitch_;
  if (loop_) {
    while (position_ >= length) position_ -= length;
    while (position_ < 0) position_ += length;
  } else if (position_ >= length || position_ < 0) {
    playing_ = false;
  }
}

}  // namespace gunsim
