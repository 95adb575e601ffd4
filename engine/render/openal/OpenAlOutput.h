// Audio through OpenAL Soft: one buffer per clip (kept while the clip lives), one source per
// playing AudioSource from a small pool. The sound libraries' own console messages are kept
// quiet; without a device, open() gives none and the caller plays silently.
#pragma once

#include <memory>

#include "engine/render/Renderer.h"

namespace gunsim {

class OpenAlOutput final : public AudioOutput {
 public:
  // Null when no device opens (nothing is printed).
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

}  // namespace gunsim
