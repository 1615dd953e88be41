/*
 * Fits the saved player record to the loaded catalogue and places the player on the special
 * targets. The two Setup methods lengthen the per-card lists so that a card id can index them.
 * Start stores the target position in the computed fields and then runs the one-time challenge
 * reset. All of it works on the record held by DataManager, so that has to be loaded first.
 */
#include "catalogue/game_config.h"

#include <stdexcept>

#include "runtime/io/prefs.h"
#include "save/data_manager.h"

namespace boltfall {

namespace {

// T is deduced from both the list and the value, so their types must agree exactly. Entries
// already there keep their values.
template <class T>
void PadTo(std::vector<T>& list, size_t size, T value) {
  if (list.size() < size) list.resize(size, value);
}

}  // namespace

const CardScriptable& GameConfig::CardSeries(CardType type, bool special) const {
  switch (type) {
    case CardType::SCREW: return special ? screwSpecialCardData : screwCardData;
    case CardType::BRACKET: return special ? bracketSpecialCardData : bracketCardData;
    case CardType::BACK: return special ? backSpecialCardData : backCardData;
  }
  // Reached only by a value outside the enum, such as a cast from a bad number.
  throw std::out_of_range("CardSeries: card type " + std::to_string(int(type)));
}

void GameConfig::SetupShopConfig() {
  DataManager::Data& data = DataManager::Ins().dataSaved;
  PadTo(data.screwUnlockStatus, screwCardData.allCardDatas.size(), false);
  PadTo(data.bracketUnlockStatus, bracketCardData.allCardDatas.size(), false);
  PadTo(data.backUnlockStatus, backCardData.allCardDatas.size(), false);
  // A status list and its badge list grow together by the same count, whatever the badge list's
  // own length, so both stay aligned with the cards added since the last launch.
  auto padSpecial = [](std::vector<int32_t>& status, std::vector<bool>& badges, const CardScriptable& series) {
    const size_t cards = series.allCardDatas.size();
    // Besides skipping lists that are long enough, this keeps the unsigned subtraction below from
    // wrapping.
    if (status.size() >= cards) return;
    const size_t added = cards - status.size();
    status.insert(status.end(), added, 0);
    badges.insert(badges.end(), added, false);
  };
  padSpecial(data.screwSpecialUnlockStatus, data.screwSpecialNotiStatus, screwSpecialCardData);
  padSpecial(data.bracketSpecialUnlockStatus, data.bracketSpecialNotiStatus, bracketSpecialCardData);
  padSpecial(data.backSpecialUnlockStatus, data.backSpecialNotiStatus, backSpecialCardData);
}

void GameConfig::SetupSuperHardConfig() {
  DataManager::Data& data = DataManager::Ins().dataSaved;
  const size_t cards = superHardScript.allSuperHardCards.size();
  PadTo(data.superHardCardStatus, cards, 0);
  PadTo(data.superHardBest, cards, 0);
}

// Walks the segments with a running sum until it reaches the player's level. With targets {5, 10}
// and a saved level of 7, the level played is 8: the sum 5 is too small, 15 is enough, and the
// result is {1, 10, 8 - (15 - 10)} = {1, 10, 3}.
std::tuple<int32_t, int32_t, int32_t> GameConfig::GetCurrentSpecialProgress() const {
  if (specialTargets.empty()) throw std::logic_error("GetCurrentSpecialProgress: specialTargets is empty");
  // The saved level counts from 0. The 64-bit types keep the increment and the sum from
  // overflowing.
  const int64_t levelPlayed = int64_t(DataManager::Ins().dataSaved.level) + 1;
  int64_t sum = 0;
  for (size_t i = 0; i < specialTargets.size(); ++i) {
    const int32_t target = specialTargets[i];
    sum += target;
    if (sum >= levelPlayed) return {int32_t(i), target, int32_t(levelPlayed - (sum - target))};
  }
  const int32_t last = specialTargets.back();
  return {int32_t(specialTargets.size() - 1), last, last};
}

void GameConfig::UpdateSpecialTargetData() {
  std::tie(currentTargetIndex, currentTarget, currentTargetProgress) = GetCurrentSpecialProgress();
}

void GameConfig::ResetChallengeLevel() {
  rt::PreferenceStore& prefs = *engine().services().prefs;
  // Only the presence of the key counts; its value is not read.
  if (prefs.HasKey(RESET_CHALLENGE)) return;
  DataManager::Data& data = DataManager::Ins().dataSaved;
  data.challengeLevel = 0;
  data.challengeLevelShown = 0;
  data.playedChallengeLevels.clear();
  // Committed with the record at the next save, so the two never disagree on disk.
  prefs.SetInt(RESET_CHALLENGE, 1);
}

// With no targets the first call throws, so the challenge reset is not reached.
void GameConfig::Start() {
  UpdateSpecialTargetData();
  ResetChallengeLevel();
}

}  // namespace boltfall
