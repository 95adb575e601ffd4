// Audio through OpenAL Soft: one buffer per clip (kept while the clip lives), one source per
// playing AudioSource from a small pool. Without a device, openAudioOutput gives a silent output
// after one warning.
#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace gunsim {

class OpenAlOutput final : public AudioOutput {
 public:
  // Null when no device opens.
  static std::unique_ptr<OpenAlOutput> open();
  ~OpenAlOutput() override;

  void play(AudioSource& source) override;
  void stop(AudioSource& source) override;
  void update(AudioSource& source) override;
  void forget(AudioSource& source) override;

  struct Impl;

 private:
  explicit OpenAlOutput(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The OpenAL output, or a silent one after a warning when there is no device.
std::unique_ptr<AudioOutput> openAudioOutput();

}  // namespace gunsim
