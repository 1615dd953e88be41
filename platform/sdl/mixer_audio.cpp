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

}  // namespace

MixerAudio::Converted::~Converted() {
  if (chunk) Mix_FreeChunk(chunk);  // also halts any channel still playing it
}

MixerAudio::MixerAudio() = default;

bool MixerAudio::EnsureOpen() {
  if (tried_) return open_;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    spdlog::warn("No sound: audio did not start ({}); the game plays silently", SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(kDeviceFrequency, MIX_DEFAULT_FORMAT, kDeviceChannels, kChunkFrames) != 0) {
    spdlog::warn("No sound: no audio device opened ({}); the game plays silently", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_QuerySpec(&frequency_, &format_, &channels_);
  open_ = true;
  Mix_AllocateChannels(int(channelState_.size()));
  for (size_t i = 0; i < channelState_.size(); ++i) ApplyVolume(int(i), channelState_[i]);
  return true;
}

bool MixerAudio::deviceOpen() { return EnsureOpen(); }

MixerAudio::~MixerAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (Channel& c : channelState_) c.playing.reset();
  cache_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudio::OpenChannel() {
  channelState_.emplace_back();
  int channel = int(channelState_.size()) - 1;
  if (open_) Mix_AllocateChannels(int(channelState_.size()));
  return channel;
}

MixerAudio::Channel* MixerAudio::Find(int channel) {
  return channel >= 0 && channel < int(channelState_.size()) ? &channelState_[size_t(channel)] : nullptr;
}

void MixerAudio::ApplyVolume(int channel, const Channel& state) {
  if (open_) Mix_Volume(channel, state.muted ? 0 : int(std::lround(std::clamp(state.volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

std::shared_ptr<MixerAudio::Converted> MixerAudio::Convert(const std::shared_ptr<const rt::AudioClip>& clip) {
  // Clips that are gone free their chunks (unless a channel still holds one).
  for (auto it = cache_.begin(); it != cache_.end();) it = it->second->source.expired() ? cache_.erase(it) : std::next(it);
  if (auto it = cache_.find(clip.get()); it != cache_.end()) return it->second;

  auto converted = std::make_shared<Converted>();
  converted->source = clip;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sampleRate, format_, Uint8(channels_), frequency_) < 0) {
    spdlog::error("Cannot convert sound {}: {}", clip->name, SDL_GetError());
    return nullptr;
  }
  size_t bytes = clip->samples.size() * sizeof(int16_t);
  cvt.len = int(bytes);
  converted->pcm.resize(bytes * size_t(std::max(1, cvt.len_mult)));
  std::memcpy(converted->pcm.data(), clip->samples.data(), bytes);
  cvt.buf = converted->pcm.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    spdlog::error("Cannot convert sound {}: {}", clip->name, SDL_GetError());
    return nullptr;
  }
  converted->pcm.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));
  converted->chunk = Mix_QuickLoad_RAW(converted->pcm.data(), Uint32(converted->pcm.size()));
  if (!converted->chunk) {
    spdlog::error("Cannot load sound {}: {}", clip->name, Mix_GetError());
    return nullptr;
  }
  cache_[clip.get()] = converted;
  return converted;
}

void MixerAudio::Play(int channel, std::shared_ptr<const rt::AudioClip> clip, bool loop, float volume) {
  Channel* state = Find(channel);
  if (!state || !clip || clip->samples.empty() || clip->sampleRate <= 0 || !EnsureOpen()) return;
  std::shared_ptr<Converted> converted = Convert(clip);
  if (!converted) return;
  state->volume = volume;
  ApplyVolume(channel, *state);
  if (Mix_PlayChannel(channel, converted->chunk, loop ? -1 : 0) < 0) {
    spdlog::warn("Cannot play sound {}: {}", clip->name, Mix_GetError());
    return;
  }
  state->playing = std::move(converted);  // after the new chunk started, the old may go
}

void MixerAudio::Stop(int channel) {
  Channel* state = Find(channel);
  if (!open_ || !state) return;
  Mix_HaltChannel(channel);
  state->playing.reset();
}

void MixerAudio::SetMuted(int channel, bool muted) {
  if (Channel* state = Find(channel)) {
    state->muted = muted;
    ApplyVolume(channel, *state);
  }
}

bool MixerAudio::IsPlaying(int channel) const {
  return open_ && channel >= 0 && channel < int(channelState_.size()) && Mix_Playing(channel) != 0;
}

}  // namespace platform
