// ParticleEffect: emits particles on request (emit n) and at an emission rate, and simulates
// them on the CPU for drawing. playbackSpeed scales its simulation time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Texture.h"
#include "engine/core/Component.h"

namespace gunsim {

struct Particle {
  Vec3 position;  // world
  Vec3 velocity;
  float age = 0;
  float life = 1;
  float spin = 0;  // degrees per second
  float rotation = 0;
};

class ParticleEffect final : public Component {
 public:
  // ---- Set by content ----
  std::shared_ptr<Sprite> sprite;
  float lifetime = 1;        // seconds
  float lifetimeSpread = 0;  // ± seconds
  float speed = 1;           // world units per second
  float speedSpread = 0;
  Vec3 direction{0, 1, 0};  // local
  float spread = 30;        // degrees around direction
  Vec3 gravity{0, 0, 0};    // world units per second²
  float startSize = 0.1f;   // world units
  float endSize = 0.1f;
  Color startColor = Color::white();
  Color endColor = {1, 1, 1, 0};
  float spinSpread = 0;  // ± degrees per second
  int maxParticles = 200;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;

  // ---- Control ----
  void emit(int count);
  float emissionRate() const { return rate_; }
  void setEmissionRate(float perSecond) { rate_ = perSecond; }
  float playbackSpeed() const { return playback_; }
  void setPlaybackSpeed(float s) { playback_ = s; }
  void clear() { particles_.clear(); }

  const std::vector<Particle>& particles() const { return particles_; }

 protected:
  void attached() override;
  void detached() override;
  // Spawns at the emission rate and moves the particles by the frame's scaled game time.
  void tick(const Time& time) override;

 private:
  friend struct ParticleFields;
  void spawnOne();
  float random01();
  std::vector<Particle> particles_;
  float rate_ = 0;
  float playback_ = 1;
  float carry_ = 0;
  uint64_t rng_ = 0;
};

}  // namespace gunsim
