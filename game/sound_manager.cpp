/*
 * Mutes the music and effect sources to match two flags in the player record, and plays effects by
 * type through one shared source.
 */
#include "game/sound_manager.h"

#include "save/data_manager.h"

namespace boltfall {

void SoundManager::OnStart() {
  const DataManager::Data& data = DataManager::Ins().dataSaved;
  if (backgroundMusic) backgroundMusic->SetMute(!data.isMusicOn);
  if (soundFx) soundFx->SetMute(!data.isSoundOn);
}

void SoundManager::ChangeMusicSetting(bool b) {
  DataManager::Ins().dataSaved.isMusicOn = b;
  if (backgroundMusic) backgroundMusic->SetMute(!b);
}

void SoundManager::ChangeSoundSetting() {
  bool& on = DataManager::Ins().dataSaved.isSoundOn;
  on = !on;
  if (soundFx) soundFx->SetMute(!on);
}

void SoundManager::PlaySound(SOUND_TYPE type) {
  if (!DataManager::Ins().dataSaved.isSoundOn || !soundFx) return;
  // The order must follow the numeric values of SOUND_TYPE: value 2 picks uiClickClip. A value
  // outside 0 to 6, or a clip that is not set, plays nothing.
  const Clip* clips[] = {&screwRemoveClip, &screwInsertClip, &uiClickClip, &popupClip,
                         &gameWinClip,     &metalClip1,      &metalClip2};
  const auto index = static_cast<int32_t>(type);
  if (index < 0 || index >= int32_t(std::size(clips)) || !*clips[index]) return;
  soundFx->clip = *clips[index];
  soundFx->Play();
}

}  // namespace boltfall
