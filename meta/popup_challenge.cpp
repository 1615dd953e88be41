/*
 * Offers a challenge level in exchange for a rewarded ad. OnEnable picks the preview and starts
 * the timer of the decline button; a picture that is not drawn yet is asked for again on each
 * Update. Playing records the challenge and reloads the game, while closing lets the level manager
 * move on.
 */
#include "meta/popup_challenge.h"

#include <spdlog/spdlog.h>

#include "catalogue/game_config.h"
#include "meta/level_previews.h"
#include "game/game_context.h"
#include "puzzle/level_manager.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/checked_at.h"
#include "runtime/core/engine.h"

namespace boltfall {

// At level 10 with the last offer at 5 an offer is due; once challengeLevelShown is 10 it is not
// repeated.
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
  // The second modulo brings negative indices into range too: with 4 levels, 6 becomes 2 and -1
  // becomes 3. An empty list is left out because a modulo by 0 is undefined.
  if (count > 0) record.challengeLevel = ((record.challengeLevel % count) + count) % count;
  if (levelImg && GameConfig::Exists()) {
    const auto& previews = GameConfig::Ins().allSpecialLevelImgs;
    const size_t count = previews ? previews->size() : 0;
    // Cleared first, so a reopened popup does not show the previous challenge while the new
    // picture is being drawn.
    levelImg->sprite = nullptr;
    pendingPreview_ = -1;
    // The cast turns a negative index into a huge one, so this one comparison rejects both ends.
    if (size_t(record.challengeLevel) < count) {
      pendingPreview_ = record.challengeLevel;
      ShowPreview();
    } else {
      spdlog::error(rt::IndexError("allSpecialLevelImgs", record.challengeLevel, count));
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

void PopupChallenge::ShowPreview() {
  const auto& previews = GameConfig::Exists() ? GameConfig::Ins().allSpecialLevelImgs : nullptr;
  rt::SpritePtr sprite = previews ? previews->Get(size_t(pendingPreview_)) : nullptr;
  // The image stays disabled as long as there is no picture to put in it.
  levelImg->SetEnabled(sprite != nullptr);
  if (!sprite) return;
  levelImg->sprite = std::move(sprite);
  pendingPreview_ = -1;
}

void PopupChallenge::Update() {
  if (pendingPreview_ >= 0 && levelImg) ShowPreview();
}

void PopupChallenge::PlayChallenge() {
  game::Click();
  game::ShowRewarded(
      "play_challenge",
      [] {
        // The record has to be changed before the reload, which starts the game from it.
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
