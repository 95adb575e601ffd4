// ParticleEffect: emits particles on request (emit n) and at an emission rate, and simulates
// them on the CPU for drawing. playbackSpeed scales its simulation time. With a floor, particles
// that fall onto its line bounce and come to rest there, ringing landSound as they first land.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Texture.h"
#include "engine/components/AudioSource.h"
#include "engine/core/Component.h"

namespace gunsim {

struct Particle {
  Vec3 position;  // world
  Vec3 velocity;
  float age = 0;
  float life = 1;
  float spin = 0;  // degrees per second
  float rotation = 0;
  bool landed = false;   // has touched the floor once
  bool resting = false;  // lies still on the floor until it dies
};

// A particle as the camera sees it: a quad `width` across, turned by `angle` degrees in the
// camera's plane, reaching `length` back from the particle (a streak) and width / 2 ahead of it.
struct ParticleShape {
  float width = 0;
  float length = 0;
  float angle = 0;
  Color color;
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
  float spinSpread = 0;        // ± degrees per second
  float startRotation = 0;     // degrees, added to the emitter's own turn about z
  float rotationSpread = 180;  // ± degrees around startRotation, 0..180 (180: any angle)
  float drag = 0;              // per second, >= 0: speed falls by e^(-drag·t); 0 keeps it
  // Drawn as a streak along the velocity, speed × stretch world units long behind the head;
  // seconds, >= 0 (0: a plain turned quad).
  float stretch = 0;
  int maxParticles = 200;
  BlendMode blend = BlendMode::Alpha;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;

  // ---- The floor (used when floor is true) ----
  bool floor = false;
  float floorY = 0;            // world y of the floor line; particles born below it never meet it
  float bounce = 0.4f;         // 0..1: the vertical speed kept (reversed) by a bounce
  float floorFriction = 0.7f;  // 0..1: the horizontal speed and spin kept by a bounce
  float restSpeed = 0.3f;      // world units per second: landing slower than this rests
  // Played when a particle first lands; at most once a frame for the whole effect.
  std::shared_ptr<AudioClip> landSound;

  // ---- Emitting with another effect ----
  // The object of another effect: each time that effect is asked to emit, this one adds
  // emitWithCount particles of its own (a flash with its sparks, smoke at the port with the
  // muzzle's), without an emit of its own in the trace. Null: only its own emits.
  Ref<Object> emitWith;
  int emitWithCount = 1;  // particles per emit of the other effect, 0..1000

  // ---- Control ----
  // Spawns count particles here and emitWithCount in each active effect that emits with this one.
  void emit(int count);
  float emissionRate() const { return rate_; }
  void setEmissionRate(float perSecond) { rate_ = perSecond; }
  float playbackSpeed() const { return playback_; }
  void setPlaybackSpeed(float s) { playback_ = s; }
  void clear() { particles_.clear(); }

  const std::vector<Particle>& particles() const { return particles_; }
  // How p is drawn by a camera that sees its velocity as screenVelocity (world units per second
  // along the camera's right and up).
  ParticleShape shapeOf(const Particle& p, Vec2 screenVelocity) const;

 protected:
  void attached() override;
  void detached() override;
  // Spawns at the emission rate and moves the particles by the frame's scaled game time.
  void tick(const Time& time) override;

 private:
  friend struct ParticleFields;
  void spawnOne();
  float random01();
  // One step of p's flight; true when it lands for the first time.
  bool move(Particle& p, float step);
  void bounceOff(Particle& p, float step);
  void ringLanding();
  std::vector<Particle> particles_;
  std::vector<Ref<AudioSource>> voices_;  // made on the object as landings need them
  float rate_ = 0;
  float playback_ = 1;
  float carry_ = 0;
  uint64_t rng_ = 0;
};

}  // namespace gunsim
