#include "services/sound_bank.h"

namespace boltfall {

SoundBank::SoundBank() : worker_([this] { Run(); }) {}

SoundBank::~SoundBank() {
  stop_ = true;
  worker_.join();
}

void SoundBank::Run() {
  Clips clips;
  // Effects first: they are short and the first tap may want one.
  clips.effects = {SynthScrewOut(),    SynthScrewIn(),     SynthClick(),     SynthPopup(),
                   SynthWinFanfare(),  SynthMetalClank(),  SynthMetalThud()};
  clips.music = SynthMusicLoop(&stop_);
  if (!clips.music) return;  // stopped
  std::lock_guard lock(mutex_);
  clips_ = std::move(clips);
  done_ = true;
}

std::optional<SoundBank::Clips> SoundBank::TryGet() const {
  if (!done_) return std::nullopt;
  std::lock_guard lock(mutex_);
  return clips_;
}

}  // namespace boltfall
