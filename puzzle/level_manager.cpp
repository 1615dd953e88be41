/*
 * Runs a level from load to result: copies it from a shelf onto the board, times it, and on a win
 * or loss reports the outcome, updates and saves the player record and opens a popup. The mode
 * loaders pick a shelf and an index and hand them to Load, which replaces currentLevel. Victory
 * and Defeat take the mode from the record, not from the loader that ran, so the record's mode
 * flags must agree with the loaded level. Further calls drive the ad holes' effects and the
 * countdown tween.
 */
#include "puzzle/level_manager.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "ads/ads_manager.h"
#include "analytics/analytics_manager.h"
#include "catalogue/game_config.h"
#include "game/game_context.h"
#include "puzzle/ads_hole.h"
#include "puzzle/level.h"
#include "runtime/core/engine.h"
#include "runtime/core/input.h"
#include "runtime/render/art_pixels.h"
#include "runtime/render/sprite_cache.h"
#include "save/player_record.h"

namespace boltfall {

void LevelManager::Load(const LevelShelf& list, int index, bool sendStart) {
  if (GameConfig::Exists()) GameConfig::Ins().isLoseOnce = false;
  PlayerRecord& record = game::Record();
  // The mark only grows here: with cpStartLevel 3 and level 4 it becomes 4 and the event carries
  // 5, while a replay of that level sends level_start without a new checkpoint.
  if (record.cpStartLevel < record.level) {
    record.cpStartLevel = record.level;
    if (sendStart && game::Analytics()) game::Analytics()->checkpoint_start(record.cpStartLevel + 1);
  }
  // After the checkpoint: a new checkpoint opens before its first level starts.
  if (sendStart && game::Analytics()) game::Analytics()->level_start(record.level + 1);
  // The level's file is read here, the first time it is played: a damaged one stops the game
  // with the file and field, as a damaged list stopped the launch before.
  const rt::Ref<Level>& tmpl = list.Template(engine(), index);
  // Reached only once the template exists, so a read that throws above leaves indexLevel and the
  // old level as they were.
  indexLevel = index;
  if (Level* old = currentLevel.get()) {
    old->ReturnScrews();
    engine().Destroy(&old->gameObject());
  }
  Level* level = engine().Instantiate(*tmpl.get());
  currentLevel = level;
  level->OnInit();
  ironLeft = level->numberIron;
  // Comes after the copy, because copying the template is what builds the new level's pieces and
  // asks for their pictures.
  rt::ReleaseUnusedSprites();  // the pictures of earlier levels
  rt::ReleaseKeptArt();
}

void LevelManager::LoadLevel() {
  Load(levels, game::Record().indexLevel, true);
  isRescue = currentLevel->isRescue;
  if (isRescue && game::Screen()) game::Screen()->SetupRescue();
}

// Uses the same record index as the normal mode; only the shelf differs.
void LevelManager::LoadLevelHard() {
  Load(levelsHard, game::Record().indexLevel, true);
}

void LevelManager::LoadLevelChallenge() {
  const PlayerRecord& record = game::Record();
  if (game::Analytics()) game::Analytics()->level_challenge_start(record.challengeLevel + 1, record.level + 1);
  Load(challengeLevels, record.challengeLevel, false);
}

void LevelManager::LoadLevelSuperHard() {
  Load(superHardLevels, game::Record().superHardLevel, true);
}

// Of the forced choices only a super-hard one writes to the record here; the other lists leave its
// mode and indexes alone.
void LevelManager::Start() {
  if (!forcedLevel || forcedLevel->list != puzzle::LevelList::SuperHard) return;
  PlayerRecord& record = game::Record();
  record.isSuperHard = true;
  record.superHardLevel = forcedLevel->index;
}

// forcedLevel must be set, since it is dereferenced without a check. The index comes from the
// choice, and no start events are sent.
void LevelManager::LoadForcedLevel() {
  const LevelChoice& choice = *forcedLevel;
  switch (choice.list) {
    case puzzle::LevelList::Normal:
      Load(levels, choice.index, false);
      break;
    case puzzle::LevelList::Hard:
      Load(levelsHard, choice.index, false);
      break;
    case puzzle::LevelList::Challenge:
      Load(challengeLevels, choice.index, false);
      break;
    case puzzle::LevelList::SuperHard:
      Load(superHardLevels, choice.index, false);
      break;
  }
  // A level opened by name shows its trapped character whatever its list.
  isRescue = currentLevel->isRescue;
  if (isRescue && game::Screen()) game::Screen()->SetupRescue();
}

void LevelManager::Victory() {
  PlayerRecord& record = game::Record();
  const int64_t seconds = int64_t(duration);
  if (AnalyticsManager* analytics = game::Analytics()) {
    // isSuperHard is tested first, so it decides if both mode flags are set.
    if (record.isSuperHard) {
      analytics->checkpoint_superhard_end(record.superHardLevel + 1, record.level + 1, seconds, record.timeRetry, timeHit);
    } else if (record.isChallenge) {
      analytics->level_challenge_end(record.challengeLevel + 1, seconds, record.level + 1, record.timeRetry, 1, 0,
                                     timeHit);
    } else {
      analytics->level_complete(record.level + 1, seconds, timeHit, record.timeRetry);
    }
  }
  if (!record.isSuperHard && !record.isChallenge && record.cpEndLevel < record.level) {
    record.cpEndLevel = record.level;
    if (game::Analytics()) game::Analytics()->checkpoint_end(record.cpEndLevel + 1);
  }
  // Cleared after the events, which report the losses before this win, and before the save, so the
  // stored record starts again from zero.
  record.timeRetry = 0;
  if (GameConfig::Exists() && !GameConfig::Ins().specialTargets.empty()) GameConfig::Ins().UpdateSpecialTargetData();
  // A win counts toward the next interstitial.
  if (AdsManager* ads = AdsManager::Ins.get()) ++ads->winBeforeInter;
  outcome = LevelOutcome::Won;
  // A desktop game can be killed without the pause a phone gives: every level end is saved.
  game::SaveRecord();
  if (PlayScreen* form = game::Screen()) {
    if (record.isSuperHard) form->OpenPopupWinSuperHard();
    else form->OpenPopupWin();
  }
}

void LevelManager::Defeat() {
  if (countText) countText->gameObject().SetActive(false);
  game::ChangeGameState(GameState::FINISH);
  PlayerRecord& record = game::Record();
  // Counted before the events, so the challenge event includes this loss. A super-hard loss is
  // counted too, though it sends no event.
  AddSaturating(record.timeRetry, 1);
  if (AnalyticsManager* analytics = game::Analytics(); analytics && !record.isSuperHard) {
    if (record.isChallenge)
      analytics->level_challenge_end(record.challengeLevel + 1, int64_t(duration), record.level + 1, record.timeRetry, 0,
                                     ironLeft, timeHit);
    else
      analytics->level_fail(record.level + 1, int64_t(duration), ironLeft);
  }
  outcome = LevelOutcome::Lost;
  game::SaveRecord();
  // Load clears the flag, so losses on one loaded level alternate: the first opens the lose popup,
  // the second the restart popup, the third the lose popup again. Without a GameConfig it is the
  // lose popup each time.
  bool loseOnce = GameConfig::Exists() && GameConfig::Ins().isLoseOnce;
  if (GameConfig::Exists()) GameConfig::Ins().isLoseOnce = !loseOnce;
  if (PlayScreen* form = game::Screen()) {
    if (loseOnce) form->OpenPopupRestart();
    else form->OpenPopupLose();
  }
}

// Moves challengeLevel to the next unplayed index, wrapping at the end: with 5 levels,
// challengeLevel 3 and levels 4 and 0 played, it tries 4, then 0, and settles on 1.
void LevelManager::CheckNextChallenge() {
  PlayerRecord& record = game::Record();
  const int n = int(challengeLevels.size());
  if (n == 0 || int(record.playedChallengeLevels.size()) >= n) return;
  const int s = record.challengeLevel + 1;
  for (int i = 0; i < n; ++i) {
    const int candidate = (s + i) % n;
    if (std::find(record.playedChallengeLevels.begin(), record.playedChallengeLevels.end(), candidate) ==
        record.playedChallengeLevels.end()) {
      record.challengeLevel = candidate;
      return;
    }
  }
  record.challengeLevel = s;
}

void LevelManager::UpdateKey() {
  if (PlayScreen* form = game::Screen()) form->UpdateKey();
  else if (currentLevel) currentLevel->RescueAnim();
}

void LevelManager::StartAdsEffect() {
  if (!currentLevel) return;
  for (const rt::Ref<AdsHole>& ads : currentLevel->adsHoles)
    if (ads) ads->EffectTween();
}

void LevelManager::StopAdsEffect() {
  if (!currentLevel) return;
  for (const rt::Ref<AdsHole>& ads : currentLevel->adsHoles)
    if (ads) ads->StopTween();
}

void LevelManager::PauseCountTween() { countTween.Pause(); }

void LevelManager::ResumeCountTween() { countTween.Play(); }

void LevelManager::ResetCountTween() {
  // Stopped before the early return, so the ad holes' effect ends even when no countdown is
  // active.
  StopAdsEffect();
  if (!countTween.IsActive()) return;
  if (countText) countText->gameObject().SetActive(false);
  countTween.Pause();
  countTween.Kill();
  countTween = rt::Tween();
}

void LevelManager::Update() {
  duration += engine().time().deltaTime;
  if (victoryShortcut && engine().input().GetKeyDown(rt::KeyFromChar('v'))) Victory();
}

}  // namespace boltfall
