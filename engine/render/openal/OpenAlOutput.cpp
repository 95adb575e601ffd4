/*
 * Plays audio sources through OpenAL on a pool of at most 32 voices. play() claims a voice,
 * attaches the clip's buffer, which is filled once and then shared, and starts it; the other calls
 * find the voice again through the source's backendHandle. A handle counts only while the voice's
 * owner points back at the same source, so claim() and forget() change both sides together.
 */
#include "engine/render/openal/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "engine/components/AudioSource.h"
#include "engine/render/openal/QuietSound.h"

namespace gunsim {

namespace {
constexpr size_t kMaxSources = 32;

struct Buffer {
  std::weak_ptr<AudioClip> clip;
  ALuint id = 0;
};

// The owner stays set after its sound ends, so it can replay on the same voice; null means free.
// The pointer is raw, so forget() must come before the source is destroyed.
struct Voice {
  ALuint id = 0;
  AudioSource* owner = nullptr;
};
}  // namespace

struct OpenAlOutput::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::unordered_map<const AudioClip*, Buffer> buffers;
  std::vector<Voice> voices;  // handle = index + 1

  ~Impl() {
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source.
    for (auto& v : voices) {
      alSourceStop(v.id);
      alDeleteSources(1, &v.id);
      if (v.owner) v.owner->backendHandle = 0;
    }
    for (auto& [k, b] : buffers) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }

  // Samples are converted on a clip's first play; the cached buffer does not follow later changes
  // to them.
  ALuint buffer(const std::shared_ptr<AudioClip>& clip) {
    Buffer& b = buffers[clip.get()];
    if (b.id && b.clip.lock() != clip) {  // a new clip at a reused address
      alDeleteBuffers(1, &b.id);
      b = {};
    }
    if (!b.id) {
      std::vector<int16_t> pcm(clip->samples.size());
      // Clamping keeps loud samples within 16 bits: 0.5 becomes 16384, 1.7 becomes 32767.
      std::transform(clip->samples.begin(), clip->samples.end(), pcm.begin(), [](float s) {
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
      });
      alGenBuffers(1, &b.id);
      alBufferData(b.id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2),
                   clip->sampleRate);
      b.clip = clip;
    }
    return b.id;
  }

  Voice* voiceOf(AudioSource& s) {
    if (s.backendHandle == 0 || s.backendHandle > voices.size()) return nullptr;
    Voice& v = voices[s.backendHandle - 1];
    return v.owner == &s ? &v : nullptr;
  }

  bool busy(const Voice& v) const {
    ALint state = AL_STOPPED;
    alGetSourcei(v.id, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }

  // A voice for the source: its own, a free one, a finished one, or a new one while the pool
  // has room. Null when every voice is busy.
  Voice* claim(AudioSource& s) {
    if (Voice* v = voiceOf(s)) return v;
    Voice* pick = nullptr;
    for (auto& v : voices)
      if (!v.owner) {
        pick = &v;
        break;
      }
    // Growing comes before taking over a finished voice, so that happens only once the pool is
    // full or OpenAL gives no more.
    if (!pick && voices.size() < kMaxSources) {
      Voice v;
      alGenSources(1, &v.id);
      if (alGetError() == AL_NO_ERROR) {
        voices.push_back(v);
        pick = &voices.back();
      }
    }
    if (!pick)
      for (auto& v : voices)
        if (!busy(v)) {
          pick = &v;
          break;
        }
    if (!pick) return nullptr;
    if (pick->owner) pick->owner->backendHandle = 0;
    pick->owner = &s;
    // An index, not a pointer, because push_back can move the voices. Index 2 gives handle 3; 0
    // means none.
    s.backendHandle = static_cast<unsigned>(pick - voices.data()) + 1;
    return pick;
  }

  // A negative pitch plays forwards at its size: -2 gives 2, 0 gives 0.01, 12 gives 8.
  void apply(const Voice& v, const AudioSource& s) {
    alSourcef(v.id, AL_GAIN, std::max(0.0f, s.volume()));
    // OpenAL takes no zero or negative pitch; a stopped clock is silence.
    alSourcef(v.id, AL_PITCH, std::clamp(std::abs(s.pitch()), 0.01f, 8.0f));
    alSourcei(v.id, AL_LOOPING, s.loop() ? AL_TRUE : AL_FALSE);
  }
};

OpenAlOutput::OpenAlOutput(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenAlOutput::~OpenAlOutput() = default;

std::unique_ptr<OpenAlOutput> OpenAlOutput::open() {
  quietSoundLibraries();
  auto impl = std::make_unique<Impl>();
  impl->device = alcOpenDevice(nullptr);
  // On failure Impl's destructor releases whatever was opened.
  if (!impl->device) return nullptr;
  impl->context = alcCreateContext(impl->device, nullptr);
  if (!impl->context || !alcMakeContextCurrent(impl->context)) return nullptr;
  return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(impl)));
}

void OpenAlOutput::play(AudioSource& source) {
  if (!source.clip || source.clip->samples.empty()) return;
  Voice* v = impl_->claim(source);
  if (!v) return;  // every voice busy: this sound is dropped
  // OpenAL refuses a new buffer on a playing source, so it is stopped first; a sound still running
  // starts over.
  alSourceStop(v->id);
  alSourcei(v->id, AL_BUFFER, static_cast<ALint>(impl_->buffer(source.clip)));
  impl_->apply(*v, source);
  alSourcePlay(v->id);
}

void OpenAlOutput::stop(AudioSource& source) {
  if (Voice* v = impl_->voiceOf(source)) alSourceStop(v->id);
}

void OpenAlOutput::update(AudioSource& source) {
  if (Voice* v = impl_->voiceOf(source)) impl_->apply(*v, source);
}

void OpenAlOutput::forget(AudioSource& source) {
  if (Voice* v = impl_->voiceOf(source)) {
    alSourceStop(v->id);
    alSourcei(v->id, AL_BUFFER, 0);
    v->owner = nullptr;
  }
  source.backendHandle = 0;
}

}  // namespace gunsim
