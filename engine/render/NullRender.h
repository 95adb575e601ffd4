// The renderer and audio output of a world without a display or a sound device: nothing is
// drawn, nothing is heard. Tests and headless runs get them by default.
#pragma once

#include "engine/render/Renderer.h"

namespace gunsim {

class NullRenderer final : public Renderer {
 public:
  bool wantsFrame() const override { return false; }
  void drawScene(World&) override {}
  void drawOverlay(World&, const Overlay&) override {}
  void present() override {}
};

class NullAudioOutput final : public AudioOutput {
 public:
  void play(AudioSource&) override {}
  void stop(AudioSource&) override {}
  void update(AudioSource&) override {}
  void forget(AudioSource&) override {}
};

}  // namespace gunsim
