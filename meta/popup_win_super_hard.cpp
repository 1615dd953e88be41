/*
 * Showing this popup is what records the win: OnEnable takes the time from the game screen,
 * updates the record through RecordWin and saves it before filling in the texts. The coins paid
 * decide whether the reward is shown.
 */
#include "meta/popup_win_super_hard.h"

#include <string>

#include "catalogue/game_config.h"
#include "game/game_context.h"
#include "meta/super_hard_card.h"
#include "runtime/core/checked_at.h"
#include "screens/form_game.h"

namespace boltfall {

int PopupWinSuperHard::RecordWin(PlayerRecord& record, int seconds, int coinReward) {
  // Both entries are looked up before anything is written, so a level outside either list throws
  // with the record unchanged.
  int32_t& best = rt::CheckedAt(record.superHardBest, record.superHardLevel, "superHardBest");
  int32_t& status = rt::CheckedAt(record.superHardCardStatus, record.superHardLevel, "superHardCardStatus");
  // A best time of 0 means not won yet. With a best of 40, a win in 35 stores 35 and one in 50
  // changes nothing; both pay 0.
  if (best != 0) {
    if (seconds < best) best = seconds;
    return 0;
  }
  best = seconds;
  AddSaturating(record.coin, coinReward);
  status = SuperHardCard::kWon;
  return coinReward;
}

void PopupWinSuperHard::OnEnable() {
  PlayerRecord& record = game::Record();
  FormGame* form = FormGame::Ins();
  const int seconds = form ? form->currentSuperHardTime : 0;
  const auto& cards = GameConfig::Ins().superHardScript.allSuperHardCards;
  const int index = record.superHardLevel;
  const int paid = RecordWin(record, seconds, rt::CheckedAt(cards, index, "allSuperHardCards").coinReward);
  game::SaveRecord();
  if (coinHolder) coinHolder->SetActive(paid > 0);
  if (paid > 0) {
    if (coinText) coinText->text = "+" + std::to_string(paid);
    if (form) form->UpdateCoin();
  }
  if (bestText) bestText->text = "Best Time: " + std::to_string(record.superHardBest[size_t(index)]) + "s";
}

void PopupWinSuperHard::Continue() {
  game::Record().isSuperHard = false;
  game::Click();
  game::ReloadGame();
}

}  // namespace boltfall
