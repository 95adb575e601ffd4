// Measures of a synthesized clip, as an ear or a meter reads them: levels in dB of full scale,
// the power of one frequency, the energy of the low band, how long a sound rings.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Texture.h"

namespace gunsim::test {

inline size_t sampleAt(const AudioClip& c, double seconds) {
  return std::min(c.samples.size(), static_cast<size_t>(std::max(0.0, seconds) * c.sampleRate));
}

inline double decibels(double level) {
  return 20 * std::log10(std::max(level, 1e-12));
}

inline double peakOf(const AudioClip& c, double from = 0, double to = 1e9) {
  double p = 0;
  for (size_t i = sampleAt(c, from); i < sampleAt(c, to); ++i)
    p = std::max(p, static_cast<double>(std::abs(c.samples[i])));
  return p;
}

inline double rmsOf(const AudioClip& c, double from, double to) {
  size_t a = sampleAt(c, from), b = sampleAt(c, to);
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += static_cast<double>(c.samples[i]) * c.samples[i];
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
}

inline size_t peakIndex(const std::vector<float>& s) {
  size_t at = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (std::abs(s[i]) > std::abs(s[at])) at = i;
  return at;
}

// Seconds from the loudest sample to the last one within db of it.
inline double ringSeconds(const std::vector<float>& s, int rate, double db) {
  size_t at = peakIndex(s), last = at;
  const double floor = std::abs(s[at]) * std::pow(10.0, -db / 20);
  for (size_t i = at; i < s.size(); ++i)
    if (std::abs(s[i]) >= floor) last = i;
  return static_cast<double>(last - at) / rate;
}

inline double tailSeconds(const AudioClip& c) {
  return ringSeconds(c.samples, c.sampleRate, 60);
}

// Power of one frequency over [from, to) seconds (Goertzel), normalised per sample.
inline double powerAt(const AudioClip& c, double hz, double from, double to) {
  size_t a = sampleAt(c, from), b = sampleAt(c, to);
  double k = 2 * std::cos(2 * std::numbers::pi * hz / c.sampleRate), s1 = 0, s2 = 0;
  for (size_t i = a; i < b; ++i) {
    double s0 = c.samples[i] + k * s1 - s2;
    s2 = s1, s1 = s0;
  }
  double n = static_cast<double>(std::max<size_t>(1, b - a));
  return (s1 * s1 + s2 * s2 - k * s1 * s2) / (n * n);
}

// The strongest frequency between lo and hi Hz (in steps of step Hz) over [from, to) seconds.
inline double dominantFrequency(const AudioClip& c, double lo, double hi, double step, double from,
                                double to) {
  double best = -1, at = lo;
  for (double hz = lo; hz <= hi; hz += step) {
    double p = powerAt(c, hz, from, to);
    if (p > best) best = p, at = hz;
  }
  return at;
}

// The band below 200 Hz: four one-pole low-passes in a row (24 dB per octave above it).
inline std::vector<float> lowBand(const AudioClip& c) {
  std::vector<float> s = c.samples;
  const double a = 1 - std::exp(-2 * std::numbers::pi * 200.0 / c.sampleRate);
  for (int pass = 0; pass < 4; ++pass) {
    double y = 0;
    for (float& x : s) x = static_cast<float>(y += a * (x - y));
  }
  return s;
}

inline double energyOf(const std::vector<float>& s) {
  double e = 0;
  for (float x : s) e += static_cast<double>(x) * x;
  return e;
}

}  // namespace gunsim::test
