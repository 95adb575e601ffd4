/*
 * Measures a real frame as the time since the previous call, the first one since construction.
 */
#include "engine/base/Time.h"

#include <algorithm>
#include <chrono>

namespace gunsim {

static double nowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

RealTimeClock::RealTimeClock() : last_(nowSeconds()) {}

float RealTimeClock::frameSeconds() {
  double now = nowSeconds();
  double dt = now - last_;
  // The full gap is consumed here, so time above the cap is dropped: a 2 s stall counts as 0.1 s.
  last_ = now;
  return static_cast<float>(std::clamp(dt, 0.0, 0.1));
}

}  // namespace gunsim
