// Sounds made from parameters at load: a sound is a sum of parts, each a tone, a noise burst,
// a click, a struck-metal ring or a melody, shaped by an attack/decay envelope, an optional
// drive and simple filters. The sum may then be put in a small room (early reflections and a
// diffuse tail), pushed into a soft limiter and scaled to a peak level. The noise uses a fixed
// seed per part, so the same file always gives the same samples.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <optional>

#include "engine/content/yaml/ArtSource.h"
#include "engine/core/Registry.h"

namespace gunsim {

namespace {

// A minute is far beyond any effect or loop of the game, and keeps a sound under 23 MB.
constexpr double kMaxSeconds = 60;
constexpr int kMinRate = 8000, kMaxRate = 96000;
// Each part is rendered whole, so their number bounds the work of a sound.
constexpr size_t kMaxParts = 32;
constexpr size_t kMaxPartials = 16;
constexpr int kMaxOctave = 10;
constexpr double kTwoPi = 2 * std::numbers::pi;

enum class Wave { Sine, Square, Saw, Noise, Click, Metal };

// The modes of a free bar struck in the middle: clearly inharmonic, so it reads as metal.
const std::vector<double> kBarRatios = {1, 2.756, 5.404, 8.933};

struct Part {
  Wave wave = Wave::Sine;
  double start = 0, length = 0.2, volume = 1;
  double freq = 440, freqEnd = -1, sweep = 0;
  double attack = 0.002, decay = 0;
  double drive = 0;
  double lowpass = 0, highpass = 0, bandpass = 0, q = 1;
  uint32_t seed = 1;
  std::vector<double> ratios = kBarRatios;  // partials of a metal part, times freq
  std::vector<double> notes;                // Hz per beat; 0 is a rest
  double beat = 0;                          // seconds per note, for melodies
  int line = 0;
};

// The room a sound is played in. time 0 is no room at all.
struct Room {
  double time = 0;  // seconds for the diffuse tail to fall by 60 dB
  double size = 1, damp = 5000, mix = 0.3, early = 0.5, predelay = 0.01;
};

Wave waveOf(const Value& v) {
  const std::string& w = v.asString();
  if (w == "sine") return Wave::Sine;
  if (w == "square") return Wave::Square;
  if (w == "saw") return Wave::Saw;
  if (w == "noise") return Wave::Noise;
  if (w == "click") return Wave::Click;
  if (w == "metal") return Wave::Metal;
  throw ContentError("unknown wave " + w + " (sine, square, saw, noise, click, metal)", v.line());
}

// "A4" is 440 Hz; "C#5", "Eb3"; "-" is a rest.
double noteFrequency(const Value& v) {
  const std::string& n = v.asString();
  if (n == "-") return 0;
  // Semitones above the C of the same octave, indexed by letter from A. Octaves start at C, so A
  // is 9 and B is 11.
  static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (n.size() < 2 || n[0] < 'A' || n[0] > 'G')
    throw ContentError("bad note " + n + " (like C4, F#3, Bb2 or - for a rest)", v.line());
  int semi = semis[n[0] - 'A'];
  size_t i = 1;
  if (n[i] == '#')
    semi++, i++;
  else if (n[i] == 'b')
    semi--, i++;
  // The length test catches "C#", which has no octave. The digit test is needed because from_chars
  // would accept a minus sign.
  if (i >= n.size() || n.find_first_not_of("0123456789", i) != std::string::npos)
    throw ContentError("bad note " + n + " (like C4, F#3, Bb2 or - for a rest)", v.line());
  int octave = -1;
  auto [end, ec] = std::from_chars(n.data() + i, n.data() + n.size(), octave);
  if (ec != std::errc() || end != n.data() + n.size() || octave > kMaxOctave)
    throw ContentError("bad note " + n + " (octaves 0 to " + std::to_string(kMaxOctave) + ")",
                       v.line());
  // Semitones counted so that A4 is 69: (4 + 1) * 12 + 9. C4 gives 60, nine semitones lower, about
  // 261.6 Hz. A flat may carry semi to -1, so Cb4 gives 59, the same pitch as B3.
  int midi = (octave + 1) * 12 + semi;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Zero is accepted; only values below it are refused.
double positive(const Value& v, const char* what) {
  double d = v.asNumber();
  if (d < 0) throw ContentError(std::string(what) + " must not be negative", v.line());
  return d;
}

double seconds(const Value& v, const char* what) {
  double d = positive(v, what);
  if (d > kMaxSeconds)
    throw ContentError(std::string(what) + " of " + v.asString() + " s is longer than " +
                           std::to_string(static_cast<int>(kMaxSeconds)) + " s",
                       v.line());
  return d;
}

double within(const Value& v, const char* what, double lo, double hi) {
  double d = v.asNumber();
  if (d < lo || d > hi) {
    char range[64];
    std::snprintf(range, sizeof range, "%g to %g", lo, hi);
    throw ContentError(std::string(what) + " " + v.asString() + " is outside " + range, v.line());
  }
  return d;
}

std::vector<double> parseRatios(const Value& v) {
  std::vector<double> ratios;
  for (const Value& r : v.items()) {
    if (ratios.size() == kMaxPartials)
      throw ContentError("more than " + std::to_string(kMaxPartials) + " ratios", r.line());
    ratios.push_back(within(r, "ratio", 0.1, 100));
  }
  if (ratios.empty()) throw ContentError("ratios needs at least one partial", v.line());
  return ratios;
}

Part parsePart(const Value& p) {
  Part part;
  part.line = p.line();
  bool lengthGiven = false;
  for (const auto& [key, v] : p.entries()) {
    if (key == "wave")
      part.wave = waveOf(v);
    else if (key == "start")
      part.start = seconds(v, "start");
    else if (key == "length")
      part.length = seconds(v, "length"), lengthGiven = true;
    else if (key == "volume")
      part.volume = v.asNumber();
    else if (key == "freq")
      part.freq = positive(v, "freq");
    else if (key == "freqEnd")
      part.freqEnd = positive(v, "freqEnd");
    else if (key == "sweep")
      part.sweep = seconds(v, "sweep");
    else if (key == "attack")
      part.attack = seconds(v, "attack");
    else if (key == "decay")
      part.decay = seconds(v, "decay");
    else if (key == "drive")
      part.drive = within(v, "drive", 0, 100);
    else if (key == "lowpass")
      part.lowpass = positive(v, "lowpass");
    else if (key == "highpass")
      part.highpass = positive(v, "highpass");
    else if (key == "bandpass")
      part.bandpass = positive(v, "bandpass");
    else if (key == "q")
      part.q = within(v, "q", 0.1, 100);
    else if (key == "ratios")
      part.ratios = parseRatios(v);
    else if (key == "seed")
      part.seed = static_cast<uint32_t>(v.asInt());
    else if (key == "beat")
      part.beat = seconds(v, "beat");
    else if (key == "notes")
      for (const Value& n : v.items()) part.notes.push_back(noteFrequency(n));
    else
      throw ContentError("unknown sound part entry " + key +
                             " (wave, start, length, volume, freq, freqEnd, sweep, attack, decay, "
                             "drive, lowpass, highpass, bandpass, q, ratios, seed, notes, beat)",
                         v.line());
  }
  if (!part.notes.empty()) {
    if (part.beat <= 0) throw ContentError("a melody needs beat (seconds per note)", p.line());
    if (!lengthGiven) part.length = part.beat * static_cast<double>(part.notes.size());
    if (part.length > kMaxSeconds)
      throw ContentError(
          "a melody longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " s", p.line());
  }
  if (part.wave == Wave::Click && !lengthGiven) part.length = 0.01;
  return part;
}

Room parseRoom(const Value& v) {
  Room room;
  for (const auto& [key, e] : v.entries()) {
    if (key == "time")
      room.time = within(e, "reverb time", 0.01, 10);
    else if (key == "size")
      room.size = within(e, "reverb size", 0.1, 4);
    else if (key == "damp")
      room.damp = within(e, "reverb damp", 100, 20000);
    else if (key == "mix")
      room.mix = within(e, "reverb mix", 0, 4);
    else if (key == "early")
      room.early = within(e, "reverb early", 0, 4);
    else if (key == "predelay")
      room.predelay = within(e, "reverb predelay", 0, 1);
    else
      throw ContentError(
          "unknown reverb entry " + key + " (time, size, damp, mix, early, predelay)", e.line());
  }
  if (room.time <= 0) throw ContentError("a reverb needs time (seconds to fall 60 dB)", v.line());
  return room;
}

// The partials of a metal part: each higher one starts quieter and dies sooner than the one
// below it (level and time constant over the square root of its ratio), as struck steel does.
class Partials {
 public:
  Partials(const Part& p, int rate) : ratios_(p.ratios) {
    for (double r : ratios_) {
      level_.push_back(1 / std::sqrt(r));
      // Relative to the part's own decay, which the common envelope already applies.
      fall_.push_back(p.decay > 0 ? std::exp(-(std::sqrt(r) - 1) / (p.decay * rate)) : 1.0);
    }
    phase_.assign(ratios_.size(), 0);
    restart();
  }
  void restart() { decayed_.assign(ratios_.size(), 1); }
  double next(double freq, int rate) {
    double s = 0;
    for (size_t k = 0; k < ratios_.size(); ++k) {
      double level = level_[k] * decayed_[k];
      decayed_[k] *= fall_[k];
      // A partial above half the rate would fold back as a stray low tone.
      if (2 * ratios_[k] * freq >= rate) continue;
      phase_[k] += ratios_[k] * freq / rate;
      phase_[k] -= std::floor(phase_[k]);
      s += level * std::sin(kTwoPi * phase_[k]);
    }
    return s;
  }

 private:
  std::vector<double> ratios_, level_, fall_, phase_, decayed_;
};

// A band-pass of unit gain at its centre (the usual two-pole resonator).
void bandpass(std::vector<float>& out, double centre, double q, int rate) {
  double w = kTwoPi * centre / rate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
  double b0 = alpha / a0, a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (float& x : out) {
    double y = b0 * (x - x2) - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    x = static_cast<float>(y);
  }
}

// One part, rendered on its own so that its filters see only it; at most `fits` samples, the
// rest would fall past the end of the sound.
std::vector<float> render(const Part& p, int rate, size_t fits) {
  size_t n = std::min(fits, static_cast<size_t>(std::lround(p.length * rate)));
  std::vector<float> out(n);
  uint32_t rng = p.seed * 2654435761u + 1;
  double phase = 0;
  std::optional<Partials> metal;
  if (p.wave == Wave::Metal) metal.emplace(p, rate);
  // The decay is a running product rather than an exp() per sample; it restarts on each note.
  const double fall = p.decay > 0 ? std::exp(-1.0 / (p.decay * rate)) : 1.0;
  const double driveNorm = p.drive > 0 ? std::tanh(p.drive) : 1;
  double decayed = 1;
  size_t note = 0;
  for (size_t i = 0; i < n; ++i, decayed *= fall) {
    double t = static_cast<double>(i) / rate;
    double f = p.freq, local = t;
    if (!p.notes.empty()) {
      double beats = t / p.beat;
      size_t last = p.notes.size() - 1;
      size_t k = beats >= static_cast<double>(last) ? last : static_cast<size_t>(beats);
      if (k != note) {
        note = k, decayed = 1;
        if (metal) metal->restart();
      }
      f = p.notes[k];
      local = t - k * p.beat;
      if (f <= 0) continue;
    } else if (p.freqEnd >= 0 && p.sweep > 0) {
      f = p.freqEnd + (p.freq - p.freqEnd) * std::exp(-t / p.sweep);
    } else if (p.freqEnd >= 0 && p.length > 0) {
      f = p.freq + (p.freqEnd - p.freq) * (t / p.length);
    }
    phase += f / rate;
    phase -= std::floor(phase);
    double s = 0;
    switch (p.wave) {
      case Wave::Sine:
        s = std::sin(kTwoPi * phase);
        break;
      case Wave::Square:
        s = phase < 0.5 ? 1 : -1;
        break;
      case Wave::Saw:
        s = 2 * phase - 1;
        break;
      case Wave::Noise:
        rng ^= rng << 13, rng ^= rng >> 17, rng ^= rng << 5;
        s = (rng / 4294967295.0) * 2 - 1;
        break;
      case Wave::Click:
        s = std::sin(kTwoPi * phase) * std::exp(-local / 0.002);
        break;
      case Wave::Metal:
        s = metal->next(f, rate);
        break;
    }
    double env = p.attack > 0 ? std::min(1.0, local / p.attack) : 1;
    env *= decayed;
    // Driven after the envelope, so the loud start is thick with harmonics and the end is clean.
    double shaped = p.drive > 0 ? std::tanh(p.drive * s * env) / driveNorm : s * env;
    out[i] = static_cast<float>(shaped * p.volume);
  }
  if (p.lowpass > 0) {
    double a = 1 - std::exp(-kTwoPi * p.lowpass / rate), y = 0;
    for (float& x : out) x = static_cast<float>(y += a * (x - y));
  }
  if (p.highpass > 0) {
    double a = 1 - std::exp(-kTwoPi * p.highpass / rate), low = 0;
    for (float& x : out) {
      low += a * (x - low);
      x = static_cast<float>(x - low);
    }
  }
  if (p.bandpass > 0) bandpass(out, p.bandpass, p.q, rate);
  // A part cut off while it still rings would end on a click; it fades out over its last 3 ms.
  const size_t fade = std::min(n / 4, static_cast<size_t>(0.003 * rate));
  for (size_t i = 0; i < fade; ++i)
    out[n - 1 - i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(fade));
  return out;
}

// What went in `samples` steps ago comes out.
class Delay {
 public:
  explicit Delay(size_t samples) : buf_(samples) {}
  double out() const { return buf_[at_]; }
  void push(double x) {
    buf_[at_] = static_cast<float>(x);
    at_ = (at_ + 1) % buf_.size();
  }

 private:
  std::vector<float> buf_;
  size_t at_ = 0;
};

// A feedback delay with a low-pass in its loop: one family of the room's echoes, each round
// quieter by the loop gain and duller by the damping.
class Comb {
 public:
  Comb(size_t delay, double gain, double damp) : line_(delay), gain_(gain), damp_(damp) {}
  double step(double x) {
    double y = line_.out();
    low_ = y + damp_ * (low_ - y);
    line_.push(x + gain_ * low_);
    return y;
  }

 private:
  Delay line_;
  double gain_, damp_, low_ = 0;
};

// A Schroeder all-pass: smears echoes into a denser wash without colouring the level.
class AllPass {
 public:
  AllPass(size_t delay, double gain) : line_(delay), gain_(gain) {}
  double step(double x) {
    double d = line_.out();
    line_.push(x + gain_ * d);
    return d - gain_ * x;
  }

 private:
  Delay line_;
  double gain_;
};

// The sound heard in a room: the direct sound, a few discrete reflections off the near walls,
// and a diffuse tail from damped combs (delays spread unevenly, so their echoes do not line up)
// fed through all-passes. Delays scale with the room's size.
void addRoom(std::vector<float>& s, int rate, const Room& room) {
  struct Tap {
    double ms, gain;
  };
  static const Tap reflections[] = {{4.3, 0.72},   {7.9, -0.6},  {11.6, 0.5},
                                    {15.2, -0.42}, {21.8, 0.33}, {27.4, -0.25}};
  static const double combMs[] = {23.1, 26.3, 29.9, 32.7, 35.9, 38.3};
  static const double allPassMs[] = {5.1, 3.7, 1.3};
  auto samples = [&](double ms) {
    return std::max<size_t>(1, static_cast<size_t>(std::lround(ms * room.size * rate / 1000)));
  };
  std::vector<std::pair<size_t, double>> taps;
  for (const Tap& t : reflections) taps.emplace_back(samples(t.ms), t.gain);
  const double damp = std::exp(-kTwoPi * room.damp / rate);
  std::vector<Comb> combs;
  for (double ms : combMs) {
    double delay = static_cast<double>(samples(ms)) / rate;
    combs.emplace_back(samples(ms), std::pow(10.0, -3 * delay / room.time), damp);
  }
  std::vector<AllPass> allPasses;
  for (double ms : allPassMs) allPasses.emplace_back(samples(ms), 0.6);
  const size_t predelay = static_cast<size_t>(std::lround(room.predelay * rate));
  // The tail is fed without its lowest notes: near the combs' own pitches (26 to 43 Hz) a
  // gun's thump would ring on as a hum.
  const double rumble = 1 - std::exp(-kTwoPi * 150.0 / rate);
  double low = 0;
  const std::vector<float> dry = s;
  for (size_t i = 0; i < s.size(); ++i) {
    double early = 0;
    for (auto [d, g] : taps)
      if (i >= d) early += g * dry[i - d];
    double in = i >= predelay ? dry[i - predelay] : 0, wet = 0;
    low += rumble * (in - low);
    in -= low;
    for (Comb& c : combs) wet += c.step(in);
    wet /= static_cast<double>(combs.size());
    for (AllPass& a : allPasses) wet = a.step(wet);
    s[i] = static_cast<float>(dry[i] + room.early * early + room.mix * wet);
  }
}

double fromDecibels(double db) {
  return std::pow(10.0, db / 20);
}

// Above the threshold, levels bend smoothly toward full scale and never reach it, so loud
// starts are squeezed rather than clipped.
void softLimit(std::vector<float>& s, double threshold) {
  const double head = 1 - threshold;
  for (float& x : s) {
    double m = std::abs(x);
    if (m <= threshold) continue;
    m = threshold + head * std::tanh((m - threshold) / head);
    x = static_cast<float>(std::copysign(m, x));
  }
}

void scaleToPeak(std::vector<float>& s, double level) {
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::abs(x));
  if (peak == 0) return;
  const float k = static_cast<float>(level / peak);
  for (float& x : s) x *= k;
}

}  // namespace

namespace {

// A sound's parameters, checked.
struct Plan {
  int sampleRate = AudioClip{}.sampleRate;
  double gain = 1, length = -1, limit = 0, peak = 0;
  bool limited = false, scaled = false;
  Room room;
  std::vector<Part> parts;
};

Plan plan(const std::string& name, const Value& params) {
  Plan plan;
  for (const auto& [key, v] : params.entries()) {
    if (key == "sampleRate") {
      plan.sampleRate = v.asInt();
      if (plan.sampleRate < kMinRate || plan.sampleRate > kMaxRate)
        throw ContentError("sampleRate " + v.asString() + " is outside " +
                               std::to_string(kMinRate) + " to " + std::to_string(kMaxRate),
                           v.line());
    } else if (key == "gain") {
      plan.gain = v.asNumber();
    } else if (key == "length") {
      plan.length = seconds(v, "length");
    } else if (key == "reverb") {
      plan.room = parseRoom(v);
    } else if (key == "limit") {
      plan.limit = fromDecibels(within(v, "limit", -60, -1)), plan.limited = true;
    } else if (key == "peak") {
      plan.peak = fromDecibels(within(v, "peak", -60, 0)), plan.scaled = true;
    } else if (key == "parts") {
      for (const Value& p : v.items()) {
        if (plan.parts.size() == kMaxParts)
          throw ContentError("more than " + std::to_string(kMaxParts) + " parts", p.line());
        plan.parts.push_back(parsePart(p));
      }
    } else {
      throw ContentError("unknown sound entry " + key +
                             " (sound, sampleRate, gain, length, reverb, limit, peak, parts)",
                         v.line());
    }
  }
  if (plan.parts.empty()) throw ContentError("sound " + name + " has no parts", params.line());
  // Known only once the whole map is read: the rate may come after the parts.
  const double nyquist = plan.sampleRate / 2.0;
  for (const Part& p : plan.parts)
    if (p.bandpass >= nyquist)
      throw ContentError("bandpass " + std::to_string(static_cast<int>(p.bandpass)) +
                             " Hz is not below half the sample rate",
                         p.line);
  if (plan.length < 0) {
    plan.length = 0;
    for (const Part& p : plan.parts)
      plan.length = std::max(plan.length, p.start + p.length + plan.room.time);
    if (plan.length > kMaxSeconds)
      throw ContentError("sound " + name + " lasts " + std::to_string(plan.length) +
                             " s, longer than " + std::to_string(static_cast<int>(kMaxSeconds)) +
                             " s",
                         params.line());
  }
  return plan;
}

}  // namespace

void checkSound(const std::string& name, const Value& params) {
  plan(name, params);
}

std::shared_ptr<AudioClip> synthesize(const std::string& name, const Value& params) {
  const Plan p = plan(name, params);
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = p.sampleRate;
  clip->samples.assign(static_cast<size_t>(std::lround(p.length * clip->sampleRate)), 0.0f);
  for (const Part& part : p.parts) {
    size_t at = static_cast<size_t>(std::lround(part.start * clip->sampleRate));
    if (at >= clip->samples.size()) continue;
    std::vector<float> s = render(part, clip->sampleRate, clip->samples.size() - at);
    for (size_t i = 0; i < s.size(); ++i) clip->samples[at + i] += s[i];
  }
  if (p.room.time > 0) addRoom(clip->samples, clip->sampleRate, p.room);
  for (float& x : clip->samples) x = static_cast<float>(x * p.gain);
  if (p.limited) softLimit(clip->samples, p.limit);
  if (p.scaled) scaleToPeak(clip->samples, p.peak);
  for (float& x : clip->samples) x = std::clamp(x, -1.0f, 1.0f);
  return clip;
}

}  // namespace gunsim
