#include "services/sound_bank.h"

#include <iterator>
#include <tuple>

namespace boltfall {

SoundBank::SoundBank() : worker_([this] { Run(); }) {}

SoundBank::~SoundBank() {
  stop_ = true;
  worker_.join();
}

void SoundBank::Run() {
  Clips clips;
  // Effects first: they are short and the first tap may want one. A quit between two of them
  // waits for one effect at most, not for all of them.
  ClipPtr (*const effects[])() = {SynthScrewOut,   SynthScrewIn,    SynthClick,    SynthPopup,
                                  SynthWinFanfare, SynthMetalClank, SynthMetalThud};
  static_assert(std::size(effects) == std::tuple_size_v<decltype(clips.effects)>);
  for (size_t i = 0; i < clips.effects.size(); ++i) {
    if (stop_) return;
    clips.effects[i] = effects[i]();
  }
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
