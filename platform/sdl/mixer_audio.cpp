/*
 * Mixes one voice per channel in SDL's audio callback, while the other methods change those voices
 * from the caller's side. Play opens the device if needed, gets the clip in device format from
 * Convert and puts a new voice on the channel; Mix then advances that voice's byte position on the
 * device thread. Both sides share channelState_, so changes to it are made under DeviceLock. A
 * channel must come from OpenChannel first, as Find turns down other numbers.
 */
#include "platform/sdl/mixer_audio.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr int kDeviceFrequency = 44100;  // Hz
constexpr int kDeviceChannels = 2;       // stereo
constexpr int kChunkFrames = 1024;       // samples per mixing buffer: about 23 ms at 44.1 kHz

// Holds the device's lock for a scope, so the device thread never mixes a half-changed voice.
class DeviceLock {
 public:
  // Device 0 means none is open, so there is no callback to hold off and the lock does nothing.
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
    if (device_) SDL_LockAudioDevice(device_);
  }
  ~DeviceLock() {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

MixerAudio::MixerAudio() = default;

bool MixerAudio::EnsureOpen() {
  // After a failed first try this keeps returning false without a new attempt or warning.
  if (tried_) return device_ != 0;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    spdlog::warn("No sound: audio did not start ({}); the game plays silently", SDL_GetError());
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kDeviceFrequency;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kDeviceChannels;
  wanted.samples = kChunkFrames;
  wanted.callback = &MixerAudio::Mix;
  wanted.userdata = this;
  // No changes allowed: SDL converts to the hardware's format, so our clips need one format only.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &spec_, 0);
  if (device_ == 0) {
    spdlog::warn("No sound: no audio device opened ({}); the game plays silently", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  {
    DeviceLock lock(device_);
    // Channels made before the device opened still have a voice gain of 0; this brings them in
    // line with their volume and mute state.
    for (Channel& c : channelState_) c.voice.gain = Gain(c);
  }
  // SDL opens a device paused, so the callback starts running only from here.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool MixerAudio::deviceOpen() { return EnsureOpen(); }

MixerAudio::~MixerAudio() {
  if (!device_) return;
  // Closing comes before the members are destroyed, because Mix reads them through `userdata`.
  SDL_CloseAudioDevice(device_);  // the device thread has stopped when this returns
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::Mix(void* self, Uint8* stream, int bytes) {
  auto& audio = *static_cast<MixerAudio*>(self);
  std::memset(stream, audio.spec_.silence, size_t(bytes));
  for (Channel& channel : audio.channelState_) {
    Voice& v = channel.voice;
    // The empty check also matters for looping: with no bytes to copy, the loop below would never
    // advance.
    if (!v.playing || v.playing->pcm.empty()) continue;
    const std::vector<Uint8>& pcm = v.playing->pcm;
    size_t done = 0;
    // A looping clip of 3000 bytes fills a 4096-byte buffer with 3000 bytes, then 1096 from its
    // start, and the next callback goes on at 1096. A clip that does not loop leaves the rest as
    // it is.
    while (done < size_t(bytes)) {
      if (v.at >= pcm.size()) {
        if (!v.loop) break;
        v.at = 0;
      }
      const size_t n = std::min(pcm.size() - v.at, size_t(bytes) - done);
      // A muted voice (gain 0) mixes nothing but keeps its place.
      SDL_MixAudioFormat(stream + done, pcm.data() + v.at, audio.spec_.format, Uint32(n), v.gain);
      v.at += n;
      done += n;
    }
  }
}

int MixerAudio::OpenChannel() {
  // Growing the vector may move its elements while Mix walks them, hence the lock. It also
  // invalidates pointers got from Find.
  DeviceLock lock(device_);
  channelState_.emplace_back();
  return int(channelState_.size()) - 1;
}

MixerAudio::Channel* MixerAudio::Find(int channel) {
  return channel >= 0 && channel < int(channelState_.size()) ? &channelState_[size_t(channel)] : nullptr;
}

// Volume 0.5 gives 64 of SDL's 128; values outside 0..1 are clamped. Muting leaves `volume` alone,
// so unmuting restores it.
int MixerAudio::Gain(const Channel& state) {
  return state.muted ? 0 : int(std::lround(std::clamp(state.volume, 0.f, 1.f) * SDL_MIX_MAXVOLUME));
}

std::shared_ptr<const MixerAudio::Converted> MixerAudio::Convert(const std::shared_ptr<const rt::AudioClip>& clip) {
  // Clips that are gone free their samples (unless a voice still holds them).
  for (auto it = cache_.begin(); it != cache_.end();) it = it->second->source.expired() ? cache_.erase(it) : std::next(it);
  // The key is an address, which a new clip may reuse. The sweep above has already dropped entries
  // of dead clips, so a hit belongs to this clip.
  if (auto it = cache_.find(clip.get()); it != cache_.end()) return it->second;

  auto converted = std::make_shared<Converted>();
  converted->source = clip;
  SDL_AudioCVT cvt;
  // Source samples are taken as 16-bit mono at the clip's own rate.
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sampleRate, spec_.format, spec_.channels, spec_.freq) < 0) {
    spdlog::error("Cannot convert sound {}: {}", clip->name, SDL_GetError());
    return nullptr;
  }
  size_t bytes = clip->samples.size() * sizeof(int16_t);
  cvt.len = int(bytes);
  // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
  // the input.
  converted->pcm.resize(bytes * size_t(std::max(1, cvt.len_mult)));
  std::memcpy(converted->pcm.data(), clip->samples.data(), bytes);
  cvt.buf = converted->pcm.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    spdlog::error("Cannot convert sound {}: {}", clip->name, SDL_GetError());
    return nullptr;
  }
  converted->pcm.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));
  cache_[clip.get()] = converted;
  return converted;
}

void MixerAudio::Play(int channel, std::shared_ptr<const rt::AudioClip> clip, bool loop, float volume) {
  Channel* state = Find(channel);
  if (!state || !clip || clip->samples.empty() || clip->sampleRate <= 0 || !EnsureOpen()) return;
  std::shared_ptr<const Converted> converted = Convert(clip);
  if (!converted) return;
  // Conversion is finished before the lock is taken, so it does not hold up the device thread.
  DeviceLock lock(device_);
  state->volume = volume;
  // Starting a clip on a busy channel cuts the old one off at once.
  state->voice = Voice{std::move(converted), 0, loop, Gain(*state)};
}

void MixerAudio::Stop(int channel) {
  Channel* state = Find(channel);
  if (!device_ || !state) return;
  DeviceLock lock(device_);
  state->voice.playing.reset();
}

void MixerAudio::SetMuted(int channel, bool muted) {
  if (Channel* state = Find(channel)) {
    DeviceLock lock(device_);
    state->muted = muted;
    state->voice.gain = Gain(*state);
  }
}

bool MixerAudio::IsPlaying(int channel) const {
  if (!device_ || channel < 0 || channel >= int(channelState_.size())) return false;
  DeviceLock lock(device_);
  const Voice& v = channelState_[size_t(channel)].voice;
  // A finished voice keeps its clip with `at` at the end, so a set `playing` alone does not mean
  // sound.
  return v.playing && (v.loop || v.at < v.playing->pcm.size());
}

}  // namespace platform
