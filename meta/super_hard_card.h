// One card of the super-hard list: out of reach until its normal level is reached, then bought
// with coins, then played; after a win it shows the best time and replays.
#pragma once
#include <string>

#include "catalogue/card_data.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/ui/ui_text.h"
#include "save/player_record.h"

namespace boltfall {

class PopupSuperHard;

class SuperHardCard : public rt::Component {
 public:
  // Card status of the player record.
  static constexpr int kNotBought = 0, kBought = 1, kPlayed = 2, kWon = 3;

  enum class View { REACH, LOCK, PLAY, FAIL, REPLAY };

  // Scene data: the five views, exactly one visible, and their texts.
  rt::Ref<rt::GameObject> reachCardGO, lockCardGO, playCardGO, failCardGO, replayCardGO;
  rt::Ref<rt::Text> reachLevelText, reachLevelTargetText;
  rt::Ref<rt::Text> lockLevelText, lockCoinText;
  rt::Ref<rt::Text> playLevelText, playRewardText;
  rt::Ref<rt::Text> failLevelText, failRewardText;
  rt::Ref<rt::Text> replayLevelText, replayBestText;
  rt::Ref<PopupSuperHard> popup;  // told about a purchase

  SuperHardCardData superHardData;

  // The view a card shows for a record: by its status, and for status 0 by whether the player's
  // level has reached the card's levelUnlock.
  static View ViewFor(const PlayerRecord& record, const SuperHardCardData& data);
  View shownView() const { return shown_; }

  void SetupCard(const SuperHardCardData& data);
  // Lock view button: buys the card when the player has coinUnlock coins.
  void BuyPlay();
  // Play view button: the first play.
  void Play();
  // Fail and replay view button: plays again; the status stays.
  void Replay();

  // The view builders.
  void CheckLock();
  void SetupReachCard();
  void SetupLockCard();
  void SetupPlayCard();
  void SetupFailCard();
  void SetupReplayCard();
  void ResetCards();

 private:
  std::string Caption() const;
  int& Status();
  View shown_ = View::REACH;
};

}  // namespace boltfall
