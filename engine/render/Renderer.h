// What the frame loop asks of a renderer and of the audio output. The null ones do nothing, so
// tests and headless runs need no device.
#pragma once

namespace gunsim {

class World;
class Overlay;
class AudioSource;

class Renderer {
 public:
  virtual ~Renderer() = default;
  // True when this frame is to be drawn (a window draws every frame; headless only on demand).
  virtual bool wantsFrame() const = 0;
  virtual void drawScene(World& world) = 0;
  virtual void drawOverlay(World& world, const Overlay& overlay) = 0;
  virtual void present() = 0;
  // The widest (and tallest) picture it can draw, in pixels; 0 when it sets no limit of its own.
  virtual int maxTextureSide() const { return 0; }
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void play(AudioSource& source) = 0;
  virtual void stop(AudioSource& source) = 0;
  // Volume, pitch or loop changed while playing.
  virtual void update(AudioSource& source) = 0;
  // The source is going away.
  virtual void forget(AudioSource& source) = 0;
};

}  // namespace gunsim
