// [engine] Particles in flight: the floor they bounce on and rest on, drag, the ring of a first
// landing, their start turn, and the streak a fast one is drawn as.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/components/ParticleEffect.h"
#include "engine/core/Object.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

constexpr float kFloor = -3;

// An emitter at (0, y) throwing along `direction` at `speed`, under gravity, above a floor line
// at kFloor; its particles live long enough to be watched.
ParticleEffect& emitter(Sim& sim, float y, Vec3 direction, float speed) {
  Object& o = sim.world().createObject("cases");
  o.transform().setPosition({0, y, 0});
  auto& fx = o.add<ParticleEffect>();
  fx.direction = direction;
  fx.speed = speed;
  fx.spread = 0;
  fx.lifetime = 10;
  fx.gravity = {0, -30, 0};
  fx.floor = true;
  fx.floorY = kFloor;
  return fx;
}

const Particle& only(const ParticleEffect& fx) {
  if (fx.particles().size() != 1) throw std::runtime_error("not one particle");
  return fx.particles().front();
}

TEST(Particles, ACaseThrownFromThePortLandsAndRestsOnTheLineWithinASecondAndAHalf) {
  struct Case {
    const char* name;
    float bounce, friction, restSpeed;
  } cases[] = {{"lively", 0.4f, 0.8f, 1.0f},
               {"dead", 0.0f, 0.5f, 0.3f},
               {"slippery", 0.3f, 1.0f, 1.0f},
               {"no rest speed", 0.4f, 0.7f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sim sim;
    auto& fx = emitter(sim, 0, {0.6f, 0.8f, 0}, 5);
    fx.bounce = c.bounce;
    fx.floorFriction = c.friction;
    fx.restSpeed = c.restSpeed;
    fx.spinSpread = 400;
    fx.emit(1);
    float lowest = 0;
    while (sim.time() < 1.5 && !only(fx).resting) {
      sim.frame();
      lowest = std::min(lowest, only(fx).position.y);
    }
    const Particle p = only(fx);
    EXPECT_TRUE(p.resting) << "still moving after " << sim.time() << " s";
    EXPECT_GE(lowest, kFloor) << "sank below the line";
    // At rest it stays exactly on the line, still, turned as it came to rest.
    sim.frames(30);
    EXPECT_EQ(only(fx).position.y, kFloor);
    EXPECT_EQ(only(fx).position.x, p.position.x);
    EXPECT_EQ(only(fx).rotation, p.rotation);
  }
}

TEST(Particles, EachBounceKeepsTheBounceShareOfTheSpeedAndSlowsTheSlide) {
  Sim sim;
  auto& fx = emitter(sim, kFloor + 2, {1, 0, 0}, 2);
  fx.bounce = 0.5f;
  fx.floorFriction = 0.6f;
  fx.restSpeed = 0.5f;
  fx.emit(1);
  std::vector<float> peaks, slides;  // height and sideways speed between two landings
  float top = only(fx).position.y;
  while (!only(fx).resting && sim.time() < 5) {
    const Particle before = only(fx);
    sim.frame();
    const Particle& now = only(fx);
    if (now.velocity.y > 0 && before.velocity.y <= 0) {  // bounced this frame
      peaks.push_back(top - kFloor);
      slides.push_back(now.velocity.x);
      top = kFloor;
    }
    top = std::max(top, now.position.y);
  }
  ASSERT_GE(peaks.size(), 3u) << "a lively case bounces more than twice";
  ASSERT_LE(peaks.size(), 12u) << "and not for ever";
  for (size_t i = 1; i + 1 < peaks.size(); ++i) {
    SCOPED_TRACE(i);
    // Half the speed is a quarter of the height (give or take a step's worth).
    EXPECT_NEAR(peaks[i] / peaks[i - 1], 0.25f, 0.06f);
    EXPECT_NEAR(slides[i] / slides[i - 1], 0.6f, 1e-4f);
  }
}

TEST(Particles, AFallTooFastForOneStepStillStopsOnTheLine) {
  for (float speed : {50.0f, 5000.0f, 5e6f}) {
    SCOPED_TRACE(speed);
    Sim sim;
    auto& fx = emitter(sim, kFloor + 0.01f, {0, -1, 0}, speed);
    fx.bounce = 0.3f;
    fx.emit(1);
    for (int i = 0; i < 120; ++i) {
      sim.frame();
      ASSERT_GE(only(fx).position.y, kFloor) << "frame " << i;
    }
    EXPECT_TRUE(only(fx).landed);
  }
}

TEST(Particles, WithoutAFloorOrBornBelowItTheyFallOnThrough) {
  struct Case {
    const char* name;
    bool floor;
    float startY;
  } cases[] = {{"no floor", false, 0}, {"born below the line", true, kFloor - 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sim sim;
    auto& fx = emitter(sim, c.startY, {0, -1, 0}, 1);
    fx.floor = c.floor;
    fx.emit(1);
    sim.advance(1);
    EXPECT_LT(only(fx).position.y, kFloor - 2);
    EXPECT_FALSE(only(fx).landed);
  }
}

TEST(Particles, DragSlowsThemExponentially) {
  struct Case {
    float drag, speedAfterOneSecond;
  } cases[] = {{0, 4}, {1, 4 * std::exp(-1.0f)}, {3, 4 * std::exp(-3.0f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drag);
    Sim sim;  // steps of 1/60 s
    auto& fx = emitter(sim, 0, {1, 0, 0}, 4);
    fx.floor = false;
    fx.gravity = {};
    fx.drag = c.drag;
    fx.emit(1);
    sim.frames(60);
    EXPECT_NEAR(only(fx).velocity.length(), c.speedAfterOneSecond, 1e-3f);
  }
}

TEST(Particles, TheLandSoundRingsOnEachFirstLandingAtMostOnceAFrame) {
  struct Case {
    const char* name;
    int count, framesApart, rings;
  } cases[] = {{"three in a row", 3, 12, 3},
               {"three together", 3, 0, 1},
               {"seven in a row, more than the voices", 7, 5, 7}};
  auto ring = std::make_shared<AudioClip>();
  ring->name = "caseRing";
  ring->samples.assign(44100, 0.1f);  // a second long: the rings overlap
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sim sim;
    auto& fx = emitter(sim, kFloor + 1, {0, 1, 0}, 3);
    fx.bounce = 0.5f;
    fx.landSound = ring;
    for (int i = 0; i < c.count; ++i) {
      fx.emit(1);
      sim.frames(c.framesApart);
    }
    sim.advance(4);  // every one has bounced and come to rest
    for (const Particle& p : fx.particles()) EXPECT_TRUE(p.resting);
    EXPECT_EQ(sim.soundsPlayed("cases"), c.rings);
    for (const Event& e : sim.events(EventKind::Sound)) EXPECT_EQ(e.text, "caseRing");
  }
}

TEST(Particles, TheyStartTurnedAsTheEmitterIsPlusTheirOwnStartTurn) {
  Sim sim;
  auto& fx = emitter(sim, 0, {1, 0, 0}, 1);
  fx.startRotation = 90;
  fx.rotationSpread = 10;
  fx.object().transform().setLocalEulerAngles({0, 0, 30});
  fx.emit(50);
  float low = 1e9f, high = -1e9f;
  for (const Particle& p : fx.particles()) {
    low = std::min(low, p.rotation);
    high = std::max(high, p.rotation);
  }
  EXPECT_GE(low, 110);
  EXPECT_LE(high, 130);
  EXPECT_GT(high - low, 10) << "spread over the range";
}

TEST(Particles, AStretchedParticleIsAStreakAlongItsVelocity) {
  Sim sim;
  auto& fx = emitter(sim, 0, {1, 0, 0}, 1);
  fx.startSize = fx.endSize = 0.2f;
  Particle p;
  p.rotation = 33;
  struct Case {
    const char* name;
    float stretch;
    Vec2 seen;
    float length, angle;
  } cases[] = {{"plain", 0, {3, 4}, 0.1f, 33},
               {"streak", 0.1f, {3, 4}, 0.1f + 0.5f, 53.1301f},
               {"streak at rest keeps its turn", 0.1f, {0, 0}, 0.1f, 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fx.stretch = c.stretch;
    const ParticleShape s = fx.shapeOf(p, c.seen);
    EXPECT_FLOAT_EQ(s.width, 0.2f);
    EXPECT_NEAR(s.length, c.length, 1e-5f);
    EXPECT_NEAR(s.angle, c.angle, 1e-3f);
  }
}

}  // namespace
}  // namespace gunsim

namespace gunsim {
namespace {

// A flash and a glow that emit with the sparks: each emit of the sparks adds their own counts,
// an inactive one adds none, and only the sparks' emit is traced.
TEST(Particles, EffectsThatEmitWithAnotherAddTheirCountToEachOfItsEmits) {
  Sim sim;
  World& w = sim.world();
  auto& sparks = w.createObject("sparks").add<ParticleEffect>();
  auto& flash = w.createObject("flash").add<ParticleEffect>();
  auto& glow = w.createObject("glow").add<ParticleEffect>();
  auto& off = w.createObject("off").add<ParticleEffect>();
  auto& other = w.createObject("other").add<ParticleEffect>();
  flash.emitWith = &sparks.object();
  glow.emitWith = &sparks.object();
  glow.emitWithCount = 3;
  off.emitWith = &sparks.object();
  off.object().setActive(false);
  other.emitWith = &flash.object();  // follows the flash's own emits, not the ones it is given
  sim.frame();
  sparks.emit(15);
  sparks.emit(15);
  EXPECT_EQ(sparks.particles().size(), 30u);
  EXPECT_EQ(flash.particles().size(), 2u);
  EXPECT_EQ(glow.particles().size(), 6u);
  EXPECT_EQ(off.particles().size(), 0u);
  EXPECT_EQ(other.particles().size(), 0u);
  EXPECT_EQ(sim.particlesEmitted("sparks"), 30);
  EXPECT_EQ(sim.particlesEmitted("flash"), 0);
  flash.emit(1);
  EXPECT_EQ(other.particles().size(), 1u);
  EXPECT_EQ(sparks.particles().size(), 30u) << "following is one way";
}

}  // namespace
}  // namespace gunsim
