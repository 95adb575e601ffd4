// The one seedable random source. The same seed gives the same sequence on every machine
// (the mapping to ranges is our own, not the standard library's distributions).
#pragma once

#include <cstdint>

namespace gunsim {

class Random {
 public:
  static void seed(uint64_t seed);
  // Integer in [lo, hi): hi is excluded. Returns lo when the range is empty.
  static int range(int lo, int hi);
  // Integer in [lo, hi]: both included.
  static int rangeInclusive(int lo, int hi);
  // Float in [lo, hi], both included.
  static float range(float lo, float hi);
  // Float in [0, 1].
  static float value();

 private:
  static uint64_t next();
};

}  // namespace gunsim
