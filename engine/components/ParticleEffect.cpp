#include "engine/components/ParticleEffect.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace gunsim {

void ParticleEffect::attached() {
  World& w = world();
  w.enlist<ParticleEffect>(this);  // the renderer draws the list
  w.joinTicks(*this, World::TickStage::Effects);
  // Its own random stream, so drawing effects never shifts the game's random numbers; seeded by
  // the world so that a run looks the same every time.
  rng_ = w.streamSeed() | 1;
}

void ParticleEffect::detached() {
  world().delist<ParticleEffect>(this);
  world().leaveTicks(*this, World::TickStage::Effects);
}

float ParticleEffect::random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 7;
  rng_ ^= rng_ << 17;
  return static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
}

void ParticleEffect::emit(int count) {
  World& w = world();
  if (w.tracing()) w.emit({EventKind::Emit, object().name(), {}, static_cast<double>(count), {}});
  for (int i = 0; i < count; ++i) spawnOne();
}

void ParticleEffect::spawnOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) particles_.erase(particles_.begin());
  Transform& t = object().transform();
  // A direction inside a cone of `spread` degrees around the local direction.
  float yaw = (random01() * 2 - 1) * spread;
  float pitch = (random01() * 2 - 1) * spread * 0.25f;
  Vec3 local = Quat::euler(pitch, 0, yaw) * direction.normalized();
  Vec3 dir = t.rotation() * local;
  Particle p;
  p.position = t.position();
  p.velocity = dir * (speed + (random01() * 2 - 1) * speedSpread);
  p.life = std::max(0.01f, lifetime + (random01() * 2 - 1) * lifetimeSpread);
  p.spin = (random01() * 2 - 1) * spinSpread;
  p.rotation = random01() * 360;
  particles_.push_back(p);
}

void ParticleEffect::tick(const Time& time) {
  if (!activeAndEnabled()) return;
  float step = time.deltaTime * playback_;
  if (rate_ > 0 && step > 0) {
    carry_ += rate_ * step;
    while (carry_ >= 1) {
      spawnOne();
      carry_ -= 1;
    }
  }
  for (auto& p : particles_) {
    p.age += step;
    p.velocity += gravity * step;
    p.position += p.velocity * step;
    p.rotation += p.spin * step;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace gunsim
