// Game time, sampled once per frame by the frame loop. Scaled time drives waits and animation;
// unscaled time drives audio playback.
#pragma once

namespace gunsim {

struct Time {
  double time = 0;            // seconds of scaled game time since the world started
  double unscaledTime = 0;    // seconds of real (or fixed-step) time since the world started
  double sceneStartTime = 0;  // game time when the current scene was loaded
  float deltaTime = 0;        // scaled seconds of this frame
  float unscaledDeltaTime = 0;
  float timeScale = 1;           // 1 normal, 0.2 slow motion, 0 paused
  float fixedDeltaTime = 0.02f;  // kept for the behaviours that set it; nothing steps on it
  long frameCount = 0;

  double timeSinceSceneLoad() const { return time - sceneStartTime; }
};

// Where a frame's unscaled length comes from.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds of unscaled time that the frame now starting lasts.
  virtual float frameSeconds() = 0;
};

// Deterministic: every frame lasts the same (tests, scripts, headless runs).
class FixedStepClock final : public Clock {
 public:
  explicit FixedStepClock(float step = 1.0f / 60.0f) : step_(step) {}
  float frameSeconds() override { return step_; }
  void setStep(float step) { step_ = step; }
  float step() const { return step_; }

 private:
  float step_;
};

// Wall-clock frames, clamped so a stall does not jump the game far ahead.
class RealTimeClock final : public Clock {
 public:
  RealTimeClock();
  float frameSeconds() override;

 private:
  double last_;
};

}  // namespace gunsim
