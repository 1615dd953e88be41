/*
 * Plays the progress of a win on two chest tracks, then leads to the prize popup or the continue
 * button. OnEnable draws the stored values and starts two timers: one runs Advance, whose tween
 * adds the point to the record only when it ends, the other runs Finish, which reads the
 * completion flags set there. The delay of Finish must therefore outlast the first delay plus the
 * filling, or a chest that opens late would not be paid.
 */
#include "meta/popup_progress.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "analytics/analytics_manager.h"
#include "catalogue/game_config.h"
#include "game/game_context.h"
#include "meta/popup_claim_prize.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "runtime/ui/ui_rect_transform.h"

namespace boltfall {

namespace {

std::string Fraction(int progress, int target) { return std::to_string(progress) + "/" + std::to_string(target); }

}  // namespace

// Stages beyond the table stay on its last target and negative ones use the first: with targets 3,
// 5 and 8, stage 7 gives 8. Targets below 1 are refused because the fill amount is a division by
// the target.
int PopupProgress::TargetOf(const std::vector<int>& targets, int stage, const char* tableName) {
  if (targets.empty()) throw std::invalid_argument(std::string(tableName) + ": no targets");
  const size_t index = std::min(size_t(std::max(stage, 0)), targets.size() - 1);
  const int target = targets[index];
  if (target < 1)
    throw std::invalid_argument(std::string(tableName) + "[" + std::to_string(index) + "]: target " +
                                std::to_string(target) + " is below 1");
  return target;
}

void PopupProgress::ShowTrack(const Track& track, int progress, int target) {
  if (track.fill) track.fill->fillAmount = float(progress) / float(target);
  if (track.text) track.text->text = Fraction(progress, target);
  // The chest is shut at each opening, as an earlier one may have left it open.
  if (track.closed) track.closed->SetActive(true);
  if (track.open) track.open->SetActive(false);
}

void PopupProgress::OnEnable() {
  PlayerRecord& record = game::Record();
  // A flag left over from an earlier opening would make Finish pay that chest again.
  isCompleteLevelProgress = isCompleteJourneyProgress = false;
  game::Sound(SOUND_TYPE::POPUP_CLICK);
  if (title) {
    title->SetLocalScale({0, 0, 0});
    engine().system<rt::TweenManager>().Scale(*title, 1, kTitleSeconds).SetTarget(gameObject());
  }
  if (continueBtn) continueBtn->SetActive(false);

  // With all the counted cards owned, the level track is hidden and not advanced either, so its
  // stored progress stands still while the journey track takes its own position.
  isLevelTrackHidden = PopupClaimPrize::AllCardsOwned(record, GameConfig::Ins());
  if (isLevelTrackHidden) {
    if (levelProgressGO) levelProgressGO->SetActive(false);
    if (journeyProgressGO)
      if (auto* rect = journeyProgressGO->GetComponent<rt::RectTransform>()) rect->anchoredPosition = kJourneyAlonePosition;
  } else {
    if (levelProgressGO) levelProgressGO->SetActive(true);
    // The target is kept for the whole opening: a chest that opens raises the stored stage, but
    // bar and text still refer to the old stage.
    levelTarget = TargetOf(allLevelTargets, record.currentLevelStage, "allLevelTargets");
    ShowTrack({levelProgressFill.get(), levelProgressText.get(), levelTreasureClose.get(), levelTreasureOpen.get()},
              record.currentLevelProgress, levelTarget);
  }
  journeyTarget = TargetOf(allJourneyTargets, record.currentJourneyStage, "allJourneyTargets");
  ShowTrack({journeyProgressFill.get(), journeytProgressText.get(), journeyTreasureClose.get(),
             journeyTreasureOpen.get()},
            record.currentJourneyProgress, journeyTarget);

  // The timers hold a Ref and test it when they fire, because the popup may be gone by then.
  rt::Ref<PopupProgress> self = this;
  engine()
      .system<rt::TweenManager>()
      .DelayedCall(kAdvanceDelay,
                   [self] {
                     if (!self) return;
                     if (!self->isLevelTrackHidden) self->Advance(true);
                     self->Advance(false);
                   })
      .SetTarget(gameObject());
  engine()
      .system<rt::TweenManager>()
      .DelayedCall(kFinishDelay,
                   [self] {
                     if (self) self->Finish();
                   })
      .SetTarget(gameObject());
}

void PopupProgress::Advance(bool level) {
  PlayerRecord& record = game::Record();
  const int target = level ? levelTarget : journeyTarget;
  const int progress = level ? record.currentLevelProgress : record.currentJourneyProgress;
  rt::Ref<rt::Image> fill = level ? levelProgressFill : journeyProgressFill;
  rt::Ref<PopupProgress> self = this;
  auto step = [fill](float v) {
    if (fill) fill->fillAmount = v;
  };
  // From 2 of 5 the bar runs from 0.4 to 0.6. The record still holds 2 meanwhile and changes in
  // OnComplete, so a tween that does not finish adds nothing.
  engine()
      .system<rt::TweenManager>()
      .Value(float(progress) / float(target), float(progress + 1) / float(target), kFillSeconds, step)
      .SetEase(rt::Ease::Linear)
      .SetTarget(gameObject())
      .OnComplete([self, level, target] {
        if (!self) return;
        PlayerRecord& record = game::Record();
        // References let one body serve both tracks and write straight into the record.
        int& stored = level ? record.currentLevelProgress : record.currentJourneyProgress;
        int& stage = level ? record.currentLevelStage : record.currentJourneyStage;
        rt::Text* text = level ? self->levelProgressText.get() : self->journeytProgressText.get();
        // The text is not written again after the reset below, so a full track still reads 5/5
        // beside its open chest.
        if (text) text->text = Fraction(stored + 1, target);
        AddSaturating(stored, 1);
        if (stored < target) return;
        if (rt::GameObject* closed = (level ? self->levelTreasureClose : self->journeyTreasureClose).get())
          closed->SetActive(false);
        if (rt::GameObject* open = (level ? self->levelTreasureOpen : self->journeyTreasureOpen).get())
          open->SetActive(true);
        game::Sound(SOUND_TYPE::POPUP_CLICK);
        // The next stage starts from zero; a surplus over the target is not carried over.
        stored = 0;
        // Raised before the event is sent, so the first chest, opened at stage 0, is reported as
        // 1.
        AddSaturating(stage, 1);
        if (AnalyticsManager* analytics = game::Analytics())
          analytics->chest(stage, level ? "level" : "journey", record.level);
        (level ? self->isCompleteLevelProgress : self->isCompleteJourneyProgress) = true;
      });
}

void PopupProgress::Finish() {
  // One popup pays both chests, so a single flag is enough to take this path. Input is not
  // unblocked here; PopupClaimPrize::Setup does that.
  if (isCompleteLevelProgress || isCompleteJourneyProgress) {
    rt::Ref<PopupProgress> self = this;
    engine()
        .system<rt::TweenManager>()
        .DelayedCall(kClaimDelay,
                     [self] {
                       if (!self || !self->popupClaimPrize) return;
                       self->popupClaimPrize->Show();
                       game::Sound(SOUND_TYPE::POPUP_CLICK);
                       self->popupClaimPrize->Setup(self->isCompleteLevelProgress, self->isCompleteJourneyProgress);
                     })
        .SetTarget(gameObject());
    return;
  }
  game::UnblockInput();
  game::Sound(SOUND_TYPE::POPUP_CLICK);
  if (!continueBtn) return;
  continueBtn->SetActive(true);
  // Starts from nothing, and OutBack carries the button slightly past full size before it settles.
  continueBtn->transform().SetLocalScale({0, 0, 0});
  engine().system<rt::TweenManager>().Scale(continueBtn->transform(), 1, kContinueSeconds).SetEase(rt::Ease::OutBack);
}

void PopupProgress::Continue() {
  game::Click();
  game::ReloadGame();
}

}  // namespace boltfall
