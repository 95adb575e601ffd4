// AudioSource: plays its clip at a volume and pitch, once or looping. Whether it is playing is
// tracked here in unscaled time times pitch, so it is the same with or without a device.
#pragma once

#include <memory>

#include "engine/base/Texture.h"
#include "engine/core/Component.h"

namespace gunsim {

class AudioSource final : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool playOnEnable = false;

  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the clip.
  float playbackTime() const { return position_; }

  float volume() const { return volume_; }
  void setVolume(float v);
  float pitch() const { return pitch_; }
  void setPitch(float p);
  bool loop() const { return loop_; }
  void setLoop(bool loop);

  // Set by the audio backend.
  unsigned backendHandle = 0;

 protected:
  void attached() override;
  void detached() override;
  void activeChanged(bool now) override;
  // Advances the playing position by unscaled seconds times pitch.
  void tick(const Time& time) override;

 private:
  friend struct AudioSourceFields;
  bool playing_ = false;
  float position_ = 0;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
};

}  // namespace gunsim
