/*
 * Prepares the run in a fixed order: the record is loaded first, because fitting it to the shipped
 * lists and applying the sound settings both work on the loaded values.
 */
#include "game/game_manager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spdlog/spdlog.h>

#include "catalogue/game_config.h"
#include "game/sound_manager.h"
#include "save/data_manager.h"

namespace boltfall {

void GameManager::Start() {
  engine().time().targetFrameRate = kTargetFrameRate;
  DataManager::Ins().LoadData();
  GameConfig::Ins().SetupShopConfig();
  GameConfig::Ins().SetupSuperHardConfig();
  FitRecord();
  SoundManager::Ins().OnStart();
  // Has to follow the load, which could otherwise bring back a stored true.
  DataManager::Ins().dataSaved.isSuperHard = false;
}

void GameManager::FitRecord() {
  const GameConfig& config = GameConfig::Ins();
  auto cards = [&](CardType type, bool special) { return int(config.CardSeries(type, special).allCardDatas.size()); };
  // Works on a copy, so the level counts come from the scene data and only the six skin counts are
  // replaced, leaving the member untouched.
  RecordBounds all = bounds;
  all.screwSkins = cards(CardType::SCREW, false);
  all.bracketSkins = cards(CardType::BRACKET, false);
  all.backSkins = cards(CardType::BACK, false);
  all.screwSpecialSkins = cards(CardType::SCREW, true);
  all.bracketSpecialSkins = cards(CardType::BRACKET, true);
  all.backSpecialSkins = cards(CardType::BACK, true);
  const std::vector<std::string> changes = FitRecordToBounds(DataManager::Ins().dataSaved, all);
  if (!changes.empty())
    spdlog::warn("The record points past the shipped lists; playing with {} (stored at the next save)",
                 fmt::join(changes, ", "));
}

}  // namespace boltfall
