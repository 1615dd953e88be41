// Sound output. Clips are mono 16-bit PCM made by the game; a source plays one clip at a time
// (starting another cuts the old one off) and can be muted.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<int16_t> samples;  // mono
  float length() const { return sampleRate > 0 ? float(samples.size()) / sampleRate : 0.f; }
};

// The platform side: numbered channels. Every call is safe when no device is open (a no-op).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual int OpenChannel() = 0;
  virtual void Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop, float volume) = 0;
  virtual void Stop(int channel) = 0;
  virtual void SetMuted(int channel, bool muted) = 0;
  virtual bool IsPlaying(int channel) const = 0;
};

// A game-side source over one backend channel (music source, effects source).
class AudioSource {
 public:
  explicit AudioSource(std::shared_ptr<AudioBackend> backend)
      : backend_(std::move(backend)), channel_(backend_ ? backend_->OpenChannel() : -1) {}
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  float volume = 1;
  void Play() {
    if (backend_) backend_->Play(channel_, clip, loop, volume);
  }
  // Plays a clip once without changing `clip`.
  void PlayOneShot(std::shared_ptr<const AudioClip> shot) {
    if (backend_) backend_->Play(channel_, std::move(shot), false, volume);
  }
  void Stop() {
    if (backend_) backend_->Stop(channel_);
  }
  bool mute() const { return muted_; }
  void SetMute(bool muted) {
    muted_ = muted;
    if (backend_) backend_->SetMuted(channel_, muted);
  }
  bool isPlaying() const { return backend_ && backend_->IsPlaying(channel_); }

 private:
  std::shared_ptr<AudioBackend> backend_;
  int channel_;
  bool muted_ = false;
};

}  // namespace rt
