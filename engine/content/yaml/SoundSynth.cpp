// Sounds made from parameters at load: a sound is a sum of parts, each a tone, a noise burst,
// a click or a melody, shaped by an attack/decay envelope and simple one-pole filters. The
// noise uses a fixed seed per part, so the same file always gives the same samples.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>

#include "engine/content/yaml/ArtSource.h"
#include "engine/core/Registry.h"

namespace gunsim {

namespace {

// A minute is far beyond any effect or loop of the game, and keeps a sound under 23 MB.
constexpr double kMaxSeconds = 60;
constexpr int kMinRate = 8000, kMaxRate = 96000;
// Each part is rendered whole, so their number bounds the work of a sound.
constexpr size_t kMaxParts = 32;
constexpr int kMaxOctave = 10;

enum class Wave { Sine, Square, Saw, Noise, Click };

struct Part {
  Wave wave = Wave::Sine;
  double start = 0, length = 0.2, volume = 1;
  double freq = 440, freqEnd = -1;
  double attack = 0.002, decay = 0;
  double lowpass = 0, highpass = 0;
  uint32_t seed = 1;
  std::vector<double> notes;  // Hz per beat; 0 is a rest
  double beat = 0;            // seconds per note, for melodies
};

Wave waveOf(const Value& v) {
  const std::string& w = v.asString();
  if (w == "sine") return Wave::Sine;
  if (w == "square") return Wave::Square;
  if (w == "saw") return Wave::Saw;
  if (w == "noise") return Wave::Noise;
  if (w == "click") return Wave::Click;
  throw ContentError("unknown wave " + w + " (sine, square, saw, noise, click)", v.line());
}

// "A4" is 440 Hz; "C#5", "Eb3"; "-" is a rest.
double noteFrequency(const Value& v) {
  const std::string& n = v.asString();
  if (n == "-") return 0;
  static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (n.size() < 2 || n[0] < 'A' || n[0] > 'G')
    throw ContentError("bad note " + n + " (like C4, F#3, Bb2 or - for a rest)", v.line());
  int semi = semis[n[0] - 'A'];
  size_t i = 1;
  if (n[i] == '#')
    semi++, i++;
  else if (n[i] == 'b')
    semi--, i++;
  if (i >= n.size() || n.find_first_not_of("0123456789", i) != std::string::npos)
    throw ContentError("bad note " + n + " (like C4, F#3, Bb2 or - for a rest)", v.line());
  int octave = -1;
  auto [end, ec] = std::from_chars(n.data() + i, n.data() + n.size(), octave);
  if (ec != std::errc() || end != n.data() + n.size() || octave > kMaxOctave)
    throw ContentError("bad note " + n + " (octaves 0 to " + std::to_string(kMaxOctave) + ")",
                       v.line());
  int midi = (octave + 1) * 12 + semi;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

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

Part parsePart(const Value& p) {
  Part part;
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
    else if (key == "attack")
      part.attack = seconds(v, "attack");
    else if (key == "decay")
      part.decay = seconds(v, "decay");
    else if (key == "lowpass")
      part.lowpass = positive(v, "lowpass");
    else if (key == "highpass")
      part.highpass = positive(v, "highpass");
    else if (key == "seed")
      part.seed = static_cast<uint32_t>(v.asInt());
    else if (key == "beat")
      part.beat = seconds(v, "beat");
    else if (key == "notes")
      for (const Value& n : v.items()) part.notes.push_back(noteFrequency(n));
    else
      throw ContentError("unknown sound part entry " + key +
                             " (wave, start, length, volume, freq, freqEnd, attack, decay, "
                             "lowpass, highpass, seed, notes, beat)",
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

// One part, rendered on its own so that its filters see only it; at most `room` samples, the
// rest would fall past the end of the sound.
std::vector<float> render(const Part& p, int rate, size_t room) {
  size_t n = std::min(room, static_cast<size_t>(std::lround(p.length * rate)));
  std::vector<float> out(n);
  uint32_t rng = p.seed * 2654435761u + 1;
  double phase = 0;
  const double twoPi = 2 * std::numbers::pi;
  // The decay is a running product rather than an exp() per sample; it restarts on each note.
  const double fall = p.decay > 0 ? std::exp(-1.0 / (p.decay * rate)) : 1.0;
  double decayed = 1;
  size_t note = 0;
  for (size_t i = 0; i < n; ++i, decayed *= fall) {
    double t = static_cast<double>(i) / rate;
    double f = p.freq, local = t;
    if (!p.notes.empty()) {
      double beats = t / p.beat;
      size_t last = p.notes.size() - 1;
      size_t k = beats >= static_cast<double>(last) ? last : static_cast<size_t>(beats);
      if (k != note) note = k, decayed = 1;
      f = p.notes[k];
      local = t - k * p.beat;
      if (f <= 0) continue;
    } else if (p.freqEnd >= 0 && p.length > 0) {
      f = p.freq + (p.freqEnd - p.freq) * (t / p.length);
    }
    phase += f / rate;
    phase -= std::floor(phase);
    double s = 0;
    switch (p.wave) {
      case Wave::Sine:
        s = std::sin(twoPi * phase);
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
        s = std::sin(twoPi * phase) * std::exp(-local / 0.002);
        break;
    }
    double env = p.attack > 0 ? std::min(1.0, local / p.attack) : 1;
    env *= decayed;
    out[i] = static_cast<float>(s * env * p.volume);
  }
  if (p.lowpass > 0) {
    double a = 1 - std::exp(-twoPi * p.lowpass / rate), y = 0;
    for (float& x : out) x = static_cast<float>(y += a * (x - y));
  }
  if (p.highpass > 0) {
    double a = 1 - std::exp(-twoPi * p.highpass / rate), low = 0;
    for (float& x : out) {
      low += a * (x - low);
      x = static_cast<float>(x - low);
    }
  }
  return out;
}

}  // namespace

namespace {

// A sound's parameters, checked.
struct Plan {
  int sampleRate = AudioClip{}.sampleRate;
  double gain = 1, length = -1;
  std::vector<Part> parts;
};

Plan plan(const std::string& name, const Value& params) {
  Plan plan;
  for (const auto& [key, v] : params.entries()) {
    if (key == "sound") continue;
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
    } else if (key == "parts") {
      for (const Value& p : v.items()) {
        if (plan.parts.size() == kMaxParts)
          throw ContentError("more than " + std::to_string(kMaxParts) + " parts", p.line());
        plan.parts.push_back(parsePart(p));
      }
    } else {
      throw ContentError("unknown sound entry " + key + " (sound, sampleRate, gain, length, parts)",
                         v.line());
    }
  }
  if (plan.parts.empty()) throw ContentError("sound " + name + " has no parts", params.line());
  if (plan.length < 0) {
    plan.length = 0;
    for (const Part& p : plan.parts) plan.length = std::max(plan.length, p.start + p.length);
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
  for (float& x : clip->samples) x = std::clamp(static_cast<float>(x * p.gain), -1.0f, 1.0f);
  return clip;
}

}  // namespace gunsim
