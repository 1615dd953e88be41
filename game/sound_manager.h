// Background music and the seven sound effects, obeying the player's music and sound settings.
// All effects share one source: a new effect cuts off the one still playing.
#pragma once
#include <cstdint>
#include <memory>

#include "runtime/host/audio.h"
#include "services/sound_bank.h"
#include "services/scene_singleton.h"

namespace boltfall {

enum class SOUND_TYPE : int32_t {
  SCREW_REMOVE = 0,  // the lifted screw moves into another hole
  SCREW_INSERT = 1,  // a screw is lifted or put back down
  UI_CLICK = 2,      // most buttons
  POPUP_CLICK = 3,   // a popup opens
  GAME_WIN = 4,      // a win popup opens
  METAL_1 = 5,
  METAL_2 = 6,
};

class SoundManager : public SceneSingleton<SoundManager> {
 public:
  using Clip = std::shared_ptr<const rt::AudioClip>;
  // Scene data: the two sources and the clip of each SOUND_TYPE.
  std::shared_ptr<rt::AudioSource> backgroundMusic;
  std::shared_ptr<rt::AudioSource> soundFx;
  Clip screwRemoveClip, screwInsertClip, uiClickClip, popupClip, gameWinClip, metalClip1, metalClip2;
  // Scene data: where the clips come from when they are made after the launch; the music starts
  // (looping) on the frame they arrive. Null when the clips are set directly.
  std::shared_ptr<const SoundBank> bank;

  // Applies the stored settings: each source is muted exactly when its setting is off.
  void OnStart();
  // Stores the music setting and mutes the music exactly when it is off (it keeps its place).
  void ChangeMusicSetting(bool b);
  // Flips the sound-effect setting and mutes the effects source exactly when it is now off.
  void ChangeSoundSetting();
  // Plays one effect on the effects source, unless sound is off or the type is unknown (or its
  // clip is not made yet).
  void PlaySound(SOUND_TYPE type);
  // Takes the bank's clips once they are done.
  void Update() override;
};

}  // namespace boltfall
