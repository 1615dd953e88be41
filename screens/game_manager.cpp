/*
 * Runs the start-up steps in sequence: frame rate, saved data, shop and super-hard set-up, then
 * sound.
 */
#include "screens/game_manager.h"

#include "meta/game_config.h"
#include "save/data_manager.h"
#include "services/sound_manager.h"

namespace boltfall {

void GameManager::Start() {
  engine().time().targetFrameRate = kTargetFrameRate;
  DataManager::Ins().LoadData();
  GameConfig::Ins().SetupShopConfig();
  GameConfig::Ins().SetupSuperHardConfig();
  SoundManager::Ins().OnStart();
  // Cleared after LoadData, so a super-hard flag in the save does not carry into a new launch.
  DataManager::Ins().dataSaved.isSuperHard = false;
}

}  // namespace boltfall
