#include "meta/popup_challenge.h"

#include <spdlog/spdlog.h>

#include "catalogue/game_config.h"
#include "game/game_context.h"
#include "puzzle/level_manager.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/checked_at.h"
#include "runtime/core/engine.h"

namespace boltfall {

bool PopupChallenge::ShouldOffer(const PlayerRecord& record, int challengeCount) {
  return record.level % kOfferEvery == 0 && record.challengeLevelShown < record.level &&
         int(record.playedChallengeLevels.size()) != challengeCount;
}

int PopupChallenge::ChallengeCount() const {
  return LevelManager::Exists() ? int(LevelManager::Ins().challengeLevels.size()) : 0;
}

void PopupChallenge::Show() {
  if (popupChallenge) popupChallenge->SetActive(true);
  else ScreenPopup::Show();
}

void PopupChallenge::OnEnable() {
  PlayerRecord& record = game::Record();
  const int count = ChallengeCount();
  if (count > 0) record.challengeLevel = ((record.challengeLevel % count) + count) % count;
  if (levelImg && GameConfig::Exists()) {
    const auto& previews = GameConfig::Ins().allSpecialLevelImgs;
    if (size_t(record.challengeLevel) < previews.size()) {
      levelImg->sprite = previews[size_t(record.challengeLevel)];
    } else {
      spdlog::error(rt::IndexError("allSpecialLevelImgs", record.challengeLevel, previews.size()));
      levelImg->sprite = nullptr;
    }
  }
  if (nothanksGO) {
    nothanksGO->SetActive(false);
    rt::Ref<rt::GameObject> later = nothanksGO;
    engine()
        .system<rt::TweenManager>()
        .DelayedCall(kNoThanksDelay,
                     [later] {
                       if (later) later->SetActive(true);
                     })
        .SetTarget(gameObject());
  }
}

void PopupChallenge::PlayChallenge() {
  game::Click();
  game::ShowRewarded(
      "play_challenge",
      [] {
        PlayerRecord& record = game::Record();
        record.isChallenge = true;
        record.playedChallengeLevels.push_back(record.challengeLevel);
        game::ReloadGame();
      },
      nullptr);
}

void PopupChallenge::Close() {
  game::Click();
  if (LevelManager::Exists()) LevelManager::Ins().CheckNextChallenge();
  if (popupChallenge) popupChallenge->SetActive(false);
  else Hide();
}

}  // namespace boltfall
