#include "game/game_manager.h"

#include "catalogue/game_config.h"
#include "game/sound_manager.h"
#include "save/data_manager.h"

namespace boltfall {

void GameManager::Start() {
  engine().time().targetFrameRate = kTargetFrameRate;
  DataManager::Ins().LoadData();
  GameConfig::Ins().SetupShopConfig();
  GameConfig::Ins().SetupSuperHardConfig();
  SoundManager::Ins().OnStart();
  DataManager::Ins().dataSaved.isSuperHard = false;
}

}  // namespace boltfall
