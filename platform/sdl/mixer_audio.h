// rt::AudioBackend over one SDL audio device, mixed here: one voice per channel, clips converted
// once to the device format. (The game's sounds are short PCM clips on a few channels, so a
// mixing library and the codecs it loads at launch buy nothing.) The device opens when the first
// clip plays, so a launch does not wait for the sound system (nor a quit for its drain) before
// any sound is due. With no audio device: one warning, then every call is a no-op.
#pragma once
#include <SDL.h>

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
  // A clip in the device format.
  struct Converted {
    std::weak_ptr<const rt::AudioClip> source;
    std::vector<Uint8> pcm;
  };
  // What the device thread reads; changed only with the device locked.
  struct Voice {
    std::shared_ptr<const Converted> playing;  // keeps the samples alive while they are mixed
    size_t at = 0;                             // next byte of `playing`
    bool loop = false;
    int gain = 0;  // 0..SDL_MIX_MAXVOLUME
  };
  struct Channel {
    float volume = 1;
    bool muted = false;
    Voice voice;
  };
  std::shared_ptr<const Converted> Convert(const std::shared_ptr<const rt::AudioClip>& clip);
  Channel* Find(int channel);
  static int Gain(const Channel& state);
  // Opens the device on first use, with every channel opened so far; once only, even on failure.
  bool EnsureOpen();
  // The device thread's callback: fills `stream` with every voice mixed.
  static void Mix(void* self, Uint8* stream, int bytes);

  bool tried_ = false;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  std::vector<Channel> channelState_;
  std::map<const rt::AudioClip*, std::shared_ptr<const Converted>> cache_;
};

}  // namespace platform
