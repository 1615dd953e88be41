// rt::AudioBackend over SDL_mixer: one mixer channel per source, clips converted once to the
// device format. The device opens when the first clip plays, so a launch does not wait for the
// sound system (nor a quit for its drain) before any sound is due. With no audio device: one
// warning, then every call is a no-op.
#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <vector>

#include "runtime/host/audio.h"

namespace platform {

class MixerAudio : public rt::AudioBackend {
 public:
  MixerAudio();
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // Opens the device if that was not tried yet; true when it is open.
  bool deviceOpen();
  int OpenChannel() override;
  void Play(int channel, std::shared_ptr<const rt::AudioClip> clip, bool loop, float volume) override;
  void Stop(int channel) override;
  void SetMuted(int channel, bool muted) override;
  bool IsPlaying(int channel) const override;

 private:
  // A clip in the device format; the chunk points into `pcm`, which must outlive it.
  struct Converted {
    std::weak_ptr<const rt::AudioClip> source;
    std::vector<Uint8> pcm;
    Mix_Chunk* chunk = nullptr;
    ~Converted();
  };
  struct Channel {
    float volume = 1;
    bool muted = false;
    std::shared_ptr<Converted> playing;  // keeps the chunk alive while the mixer reads it
  };
  std::shared_ptr<Converted> Convert(const std::shared_ptr<const rt::AudioClip>& clip);
  Channel* Find(int channel);
  void ApplyVolume(int channel, const Channel& state);
  // Opens the device on first use, with every channel opened so far; once only, even on failure.
  bool EnsureOpen();

  bool tried_ = false;
  bool open_ = false;
  int frequency_ = 0, channels_ = 0;
  Uint16 format_ = 0;
  std::vector<Channel> channelState_;
  std::map<const rt::AudioClip*, std::shared_ptr<Converted>> cache_;
};

}  // namespace platform
