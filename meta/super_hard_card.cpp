/*
 * Shows one super-hard card in the view its record status calls for and starts its purchase, play
 * or replay. SetupCard stores the data, and CheckLock maps ViewFor's answer to one of the view
 * builders. The status lives in the player record, not in the card, so BuyPlay and Play write it
 * there. Play and Replay pass the chosen card on through isSuperHard and superHardLevel, then
 * reload the game.
 */
#include "meta/super_hard_card.h"

#include "analytics/analytics_manager.h"
#include "catalogue/constant.h"
#include "game/game_context.h"
#include "meta/popup_super_hard.h"
#include "runtime/core/checked_at.h"
#include "screens/form_game.h"

namespace boltfall {

namespace {

void Set(rt::Ref<rt::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

SuperHardCard::View SuperHardCard::ViewFor(const PlayerRecord& record, const SuperHardCardData& data) {
  switch (rt::CheckedAt(record.superHardCardStatus, data.cardId, "superHardCardStatus")) {
    case kBought: return View::PLAY;
    case kPlayed: return View::FAIL;
    case kWon: return View::REPLAY;
    // The target is one less than levelUnlock: with levelUnlock 10, level 8 gives REACH and level
    // 9 gives LOCK. Any status other than bought, played or won ends here too.
    default: return record.level < data.levelUnlock - 1 ? View::REACH : View::LOCK;
  }
}

std::string SuperHardCard::Caption() const { return Constant::LEVEL + std::to_string(superHardData.cardId + 1); }

// Returns a reference into the record, so assigning to it changes the player's saved status
// directly.
int& SuperHardCard::Status() {
  return rt::CheckedAt(game::Record().superHardCardStatus, superHardData.cardId, "superHardCardStatus");
}

void SuperHardCard::SetupCard(const SuperHardCardData& data) {
  superHardData = data;
  CheckLock();
}

void SuperHardCard::CheckLock() {
  switch (ViewFor(game::Record(), superHardData)) {
    case View::REACH: SetupReachCard(); break;
    case View::LOCK: SetupLockCard(); break;
    case View::PLAY: SetupPlayCard(); break;
    case View::FAIL: SetupFailCard(); break;
    case View::REPLAY: SetupReplayCard(); break;
  }
}

// Every view builder calls this first, which keeps a single view visible whatever was shown
// before.
void SuperHardCard::ResetCards() {
  for (auto* go : {reachCardGO.get(), lockCardGO.get(), playCardGO.get(), failCardGO.get(), replayCardGO.get()})
    if (go) go->SetActive(false);
}

void SuperHardCard::SetupReachCard() {
  ResetCards();
  shown_ = View::REACH;
  if (reachCardGO) reachCardGO->SetActive(true);
  Set(reachLevelText, Caption());
  Set(reachLevelTargetText, "Reach\nLevel " + std::to_string(superHardData.levelUnlock));
}

void SuperHardCard::SetupLockCard() {
  ResetCards();
  shown_ = View::LOCK;
  if (lockCardGO) lockCardGO->SetActive(true);
  Set(lockLevelText, Caption());
  Set(lockCoinText, std::to_string(superHardData.coinUnlock));
}

void SuperHardCard::SetupPlayCard() {
  ResetCards();
  shown_ = View::PLAY;
  if (playCardGO) playCardGO->SetActive(true);
  Set(playLevelText, Caption());
  Set(playRewardText, std::to_string(superHardData.coinReward));
}

void SuperHardCard::SetupFailCard() {
  ResetCards();
  shown_ = View::FAIL;
  if (failCardGO) failCardGO->SetActive(true);
  Set(failLevelText, Caption());
  Set(failRewardText, std::to_string(superHardData.coinReward));
}

void SuperHardCard::SetupReplayCard() {
  ResetCards();
  shown_ = View::REPLAY;
  if (replayCardGO) replayCardGO->SetActive(true);
  Set(replayLevelText, Caption());
  const std::vector<int32_t>& best = game::Record().superHardBest;
  // superHardBest may be shorter than the card's id; a card without an entry shows "0s".
  const int seconds = size_t(superHardData.cardId) < best.size() ? best[size_t(superHardData.cardId)] : 0;
  Set(replayBestText, std::to_string(seconds) + "s");
}

void SuperHardCard::BuyPlay() {
  game::Click();
  PlayerRecord& record = game::Record();
  // Too few coins leave the record and the view as they were. A balance equal to the price is
  // enough: 500 coins at a price of 500 leave 0.
  if (record.coin < superHardData.coinUnlock) return;
  // Status and coins change before the popup and the game form are told, so both find the purchase
  // already in the record.
  Status() = kBought;
  record.coin -= superHardData.coinUnlock;
  SetupPlayCard();
  if (popup) popup->BuyCard();
  if (FormGame* form = FormGame::Ins()) form->UpdateCoin();
}

void SuperHardCard::Play() {
  game::Click();
  PlayerRecord& record = game::Record();
  record.isSuperHard = true;
  record.superHardLevel = superHardData.cardId;
  game::BlockInput();
  // The status becomes played before the level starts, so a card that is not won afterwards comes
  // back in the FAIL view.
  Status() = kPlayed;
  if (AnalyticsManager* analytics = game::Analytics()) {
    analytics->checkpoint_superhard_start(record.superHardLevel + 1, record.level + 1);
    analytics->level_superhard_start(record.superHardLevel + 1, record.level + 1);
  }
  game::ReloadGame();
}

// Sets up the same start as Play but does not write the status, so a won card keeps its REPLAY
// view whatever this run brings.
void SuperHardCard::Replay() {
  game::Click();
  PlayerRecord& record = game::Record();
  record.isSuperHard = true;
  record.superHardLevel = superHardData.cardId;
  game::BlockInput();
  if (AnalyticsManager* analytics = game::Analytics()) {
    analytics->level_superhard_start(record.superHardLevel + 1, record.level + 1);
    // Only a replay of a won card counts as a tryhard; a retry after a loss sends just the start
    // event.
    if (Status() == kWon) analytics->level_superhard_tryhard(record.superHardLevel + 1);
  }
  game::ReloadGame();
}

}  // namespace boltfall
