/*
 * Steps one 128-bit state shared by the whole program and maps its output onto the asked range.
 */
#include "engine/base/Random.h"

namespace gunsim {

namespace {
uint64_t s[2] = {0x9E3779B97F4A7C15ull, 0xD1B54A32D192ED03ull};

uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::seed(uint64_t seed) {
  // splitmix advances its argument, so the two words differ and the state is never all zero, where
  // next() would stay stuck.
  s[0] = splitmix(seed);
  s[1] = splitmix(seed);
}

// xorshift128+
uint64_t Random::next() {
  uint64_t a = s[0];
  const uint64_t b = s[1];
  s[0] = b;
  a ^= a << 23;
  s[1] = a ^ b ^ (a >> 17) ^ (b >> 26);
  return s[1] + b;
}

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  // 64-bit arithmetic keeps hi - lo from overflowing.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>(next() % span));
}

int Random::rangeInclusive(int lo, int hi) {
  if (hi < lo) return lo;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  return static_cast<int>(lo + static_cast<int64_t>(next() % span));
}

float Random::value() {
  // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets 1 be reached.
  return static_cast<float>(next() >> 40) / static_cast<float>((1ull << 24) - 1);
}

float Random::range(float lo, float hi) {
  return lo + (hi - lo) * value();
}

}  // namespace gunsim
