#include "engine/components/ParticleEffect.h"

#include <algorithm>
#include <cmath>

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
  for (Component* c : w.list<ParticleEffect>()) {
    auto& with = static_cast<ParticleEffect&>(*c);
    if (with.emitWith.get() != &object() || !with.activeAndEnabled()) continue;
    for (int i = 0; i < with.emitWithCount; ++i) with.spawnOne();
  }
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
  const Vec3 across = t.rotation() * Vec3{1, 0, 0};
  const float emitterTurn = std::atan2(across.y, across.x) * kRadToDeg;
  p.rotation = emitterTurn + startRotation + (random01() * 2 - 1) * rotationSpread;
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
  bool firstLanding = false;
  for (auto& p : particles_) {
    p.age += step;
    if (step > 0 && move(p, step)) firstLanding = true;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (firstLanding && landSound) ringLanding();
}

bool ParticleEffect::move(Particle& p, float step) {
  if (p.resting) return false;
  p.velocity += gravity * step;
  if (drag > 0) p.velocity = p.velocity * std::exp(-drag * step);
  const float before = p.position.y;
  p.position += p.velocity * step;
  p.rotation += p.spin * step;
  // Crossing is tested on the whole step, so however fast it falls it stops on the line.
  if (!floor || before < floorY || p.position.y >= floorY) return false;
  const bool first = !p.landed;
  p.landed = true;
  bounceOff(p, step);
  return first;
}

void ParticleEffect::bounceOff(Particle& p, float step) {
  p.position.y = floorY;
  const float impact = p.velocity.length();
  p.velocity.y = -p.velocity.y * bounce;
  p.velocity.x *= floorFriction;
  p.velocity.z *= floorFriction;
  p.spin *= floorFriction;
  // A hop that gravity ends within the next step would only jitter on the line.
  const bool hopTooSmall = p.velocity.y <= -gravity.y * step;
  if (impact < restSpeed || hopTooSmall) {
    p.velocity = {};
    p.spin = 0;
    p.resting = true;
  }
}

// A free voice of the object's own, so rings that overlap do not cut each other short; with all
// of them busy the one that has played longest starts again.
void ParticleEffect::ringLanding() {
  constexpr size_t kVoices = 4;
  std::erase_if(voices_, [](const Ref<AudioSource>& v) { return !v; });
  auto idle = std::find_if(voices_.begin(), voices_.end(),
                           [](const Ref<AudioSource>& v) { return !v->isPlaying(); });
  AudioSource* voice = idle != voices_.end() ? idle->get() : nullptr;
  if (!voice && voices_.size() < kVoices) {
    voice = &object().add<AudioSource>();
    voices_.emplace_back(voice);
  }
  if (!voice)
    voice = std::max_element(voices_.begin(), voices_.end(), [](const auto& a, const auto& b) {
              return a->playbackTime() < b->playbackTime();
            })->get();
  voice->clip = landSound;
  voice->play();
}

ParticleShape ParticleEffect::shapeOf(const Particle& p, Vec2 screenVelocity) const {
  const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1;
  ParticleShape s;
  s.width = lerp(startSize, endSize, t);
  s.color = lerp(startColor, endColor, t);
  const float speed = screenVelocity.length();
  if (stretch > 0 && speed > 1e-4f) {
    s.length = s.width / 2 + speed * stretch;
    s.angle = std::atan2(screenVelocity.y, screenVelocity.x) * kRadToDeg;
  } else {
    s.length = s.width / 2;
    s.angle = p.rotation;
  }
  return s;
}

}  // namespace gunsim
