/*
 * Runs the revive offer as a timed choice. OnEnable picks the buttons of the mode and starts the
 * heart's tween, which ends in BreakHeart unless the player acts first. The three revives share
 * Revive, which holds the heart while the ad runs and calls back on a reward; the drill and screw
 * ones then go through ArmBooster, and the time one restarts the super-hard countdown. TryAgain
 * gives up the attempt and asks for a reload.
 */
#include "screens/popup_lose.h"

#include <cmath>

#include "analytics/analytics_manager.h"
#include "catalogue/game_config.h"
#include "game/game_context.h"
#include "game/game_manager.h"
#include "puzzle/game_play.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "screens/form_game.h"

namespace boltfall {

namespace {

constexpr float kTryAgainReloadDelay = 0.5f;  // seconds after the gift's counter starts

void Show(const rt::Ref<rt::Button>& button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

void SetInteractable(const rt::Ref<rt::Button>& button, bool interactable) {
  if (button) button->interactable = interactable;
}

// Play may go on: the game state is back to playing and a new defeat check may start.
void BackToPlay() {
  if (GameManager::Exists()) GameManager::Ins().ChangeState(GameState::GAMEPLAY);
  if (Level* level = LevelManager::Played()) level->isDefeatChecked = false;
}

}  // namespace

void PopupLose::OnEnable() {
  const PlayerRecord& record = game::Record();
  // Exactly one of the three holds; super-hard wins when both flags are set.
  bool superHard = record.isSuperHard, challenge = !superHard && record.isChallenge, normal = !superHard && !challenge;
  Show(drillBtn, normal);
  Show(screwBtn, normal);
  Show(challengeScrew, challenge);
  Show(extraTimeBtn, superHard);
  // BreakHeart left these off if an earlier showing ran out, so they are enabled again.
  for (const rt::Ref<rt::Button>& b : {drillBtn, screwBtn, challengeScrew, extraTimeBtn}) SetInteractable(b, true);
  if (heartGO) heartGO->SetActive(true);
  if (brokenHeartGO) brokenHeartGO->SetActive(false);

  rt::Ref<PopupLose> self = this;
  // A heart from an earlier showing must not go on draining next to the new one.
  runHeart.Kill();
  HeartStep(1);
  runHeart = engine()
                 .system<rt::TweenManager>()
                 .Value(1, 0, kHeartSeconds,
                        [self](float v) {
                          if (self) self->HeartStep(v);
                        })
                 .SetEase(rt::Ease::Linear)
                 .SetTarget(gameObject())
                 .OnComplete([self] {
                   if (self) self->BreakHeart();
                 });
}

void PopupLose::HeartStep(float value) {
  if (heartFill) heartFill->fillAmount = value;
  // Rounded up, so the count shows 5 at the start, 3 at half (2.5 seconds left), and 0 only at the
  // very end.
  if (heartCount) heartCount->text = std::to_string(int(std::ceil(value * kHeartSeconds)));
}

void PopupLose::BreakHeart() {
  if (heartGO) heartGO->SetActive(false);
  if (brokenHeartGO) brokenHeartGO->SetActive(true);
  for (const rt::Ref<rt::Button>& b : {drillBtn, screwBtn, challengeScrew, extraTimeBtn}) SetInteractable(b, false);
}

void PopupLose::Revive(const char* placement, std::function<void()> onReward) {
  game::BlockInput();
  // The heart must not run out behind the ad; if no reward comes, it goes on from where it
  // stopped.
  runHeart.Pause();
  game::Click();
  rt::Ref<PopupLose> self = this;
  game::ShowRewarded(
      placement,
      [self, onReward = std::move(onReward)] {
        if (!self) return;
        game::UnblockInput();
        onReward();
      },
      [self] {
        if (self) self->runHeart.Play();
        game::UnblockInput();
      });
}

void PopupLose::ArmBooster(bool drill) {
  if (LevelManager::Exists()) {
    if (GamePlay* play = FormGame::Ins() ? FormGame::Ins()->gamePlay.get() : nullptr) {
      // One of the two flags is set and the other cleared, so the next tap has one meaning.
      play->isDrillHole = drill;
      play->isDeleteScrew = !drill;
    }
  }
  BackToPlay();
  if (LevelManager::Exists()) LevelManager::Ins().ResetCountTween();
  FormGame* form = FormGame::Ins();
  if (form) {
    form->DisableButtons();
    if (drill) form->OpenPopupPhaseDrill();
    else form->OpenPopupPhaseScrew();
  }
  if (Level* level = LevelManager::Played()) {
    if (drill) level->FlashingSquare();
    else level->FlashingAllScrew();
  }
  Close();
}

void PopupLose::ReviveDrill() {
  rt::Ref<PopupLose> self = this;
  Revive("revive_drill", [self] {
    if (AnalyticsManager* analytics = game::Analytics()) {
      // The level is sent counted from one: level 0 is reported as 1.
      analytics->booster_spend("drill", game::Record().level + 1);
      analytics->button_press("revive_drill");
    }
    if (self) self->ArmBooster(true);
  });
}

void PopupLose::ReviveScrew() {
  rt::Ref<PopupLose> self = this;
  Revive("revive_screw", [self] {
    if (AnalyticsManager* analytics = game::Analytics()) {
      analytics->booster_spend("screw", game::Record().level + 1);
      analytics->button_press("revive_screw");
    }
    if (self) self->ArmBooster(false);
  });
}

void PopupLose::ReviveTime() {
  rt::Ref<PopupLose> self = this;
  Revive("revive_time", [self] {
    if (AnalyticsManager* analytics = game::Analytics())
      analytics->booster_superhard("revive", game::Record().superHardLevel + 1);
    FormGame* form = FormGame::Ins();
    // ReviveSuperHard starts the new countdown, so it comes after the game is running again.
    if (form) form->ResumeGame();
    BackToPlay();
    if (form) form->ReviveSuperHard();
    if (self) self->Close();
  });
}

void PopupLose::TryAgain() {
  runHeart.Pause();
  game::BlockInput();
  game::Click();
  if (AnalyticsManager* analytics = game::Analytics()) analytics->button_press("lose_try_again");
  if (GameConfig::Exists()) GameConfig::Ins().isLoseOnce = false;
  game::CountLoss();
  rt::Ref<PopupLose> self = this;
  game::ShowInterstitial("lose_try_again", [self] {
    if (!game::TakeGift()) {
      game::ReloadGame();
      return;
    }
    FormGame* form = FormGame::Ins();
    if (!form) {
      // The gift has been taken by now, so with no screen to fly it the coins go straight into the
      // record before the reload.
      AddSaturating(game::Record().coin, game::kGiftCoins);
      game::ReloadGame();
      return;
    }
    // The flight ends later, so the form is held as a Ref and tested again; the popup itself is
    // not used from here on.
    form->FlyGift([form = rt::Ref<FormGame>(form)] {
      if (!form) return;
      form->UpdateCoin();
      form->engine().system<rt::TweenManager>().DelayedCall(kTryAgainReloadDelay, game::ReloadGame).SetTarget(form->gameObject());
    });
  });
}

void PopupLose::Close() {
  // Without the kill the tween could still reach BreakHeart after the popup is closed.
  runHeart.Kill();
  game::MrecToBanner();
  if (popupGO) popupGO->SetActive(false);
}

}  // namespace boltfall
