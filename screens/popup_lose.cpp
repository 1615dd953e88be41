#include "screens/popup_lose.h"

#include <cmath>

#include "analytics/analytics_manager.h"
#include "meta/game_config.h"
#include "puzzle/game_play.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "runtime/engine.h"
#include "runtime/tween_manager.h"
#include "screens/form_game.h"
#include "screens/game_manager.h"
#include "screens/screen_calls.h"

namespace boltfall {

namespace {

constexpr float kTryAgainReloadDelay = 0.5f;  // seconds after the gift's counter starts

void Show(const rt::Ref<rt::Button>& button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

void SetInteractable(const rt::Ref<rt::Button>& button, bool interactable) {
  if (button) button->interactable = interactable;
}

Level* CurrentLevel() { return LevelManager::Exists() ? LevelManager::Ins().currentLevel.get() : nullptr; }

// Play may go on: the game state is back to playing and a new defeat check may start.
void BackToPlay() {
  if (GameManager::Exists()) GameManager::Ins().ChangeState(GameState::GAMEPLAY);
  if (Level* level = CurrentLevel()) level->isDefeatChecked = false;
}

}  // namespace

void PopupLose::OnEnable() {
  const PlayerRecord& record = screen::Record();
  bool superHard = record.isSuperHard, challenge = !superHard && record.isChallenge, normal = !superHard && !challenge;
  Show(drillBtn, normal);
  Show(screwBtn, normal);
  Show(challengeScrew, challenge);
  Show(extraTimeBtn, superHard);
  for (const rt::Ref<rt::Button>& b : {drillBtn, screwBtn, challengeScrew, extraTimeBtn}) SetInteractable(b, true);
  if (heartGO) heartGO->SetActive(true);
  if (brokenHeartGO) brokenHeartGO->SetActive(false);

  rt::Ref<PopupLose> self = this;
  runHeart.Kill();
  HeartStep(1);
  runHeart = engine()
                 .tweens()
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
  if (heartCount) heartCount->text = std::to_string(int(std::ceil(value * kHeartSeconds)));
}

void PopupLose::BreakHeart() {
  if (heartGO) heartGO->SetActive(false);
  if (brokenHeartGO) brokenHeartGO->SetActive(true);
  for (const rt::Ref<rt::Button>& b : {drillBtn, screwBtn, challengeScrew, extraTimeBtn}) SetInteractable(b, false);
}

void PopupLose::Revive(const char* placement, std::function<void()> onReward) {
  screen::BlockInput();
  runHeart.Pause();
  screen::Click();
  rt::Ref<PopupLose> self = this;
  screen::ShowRewarded(
      placement,
      [self, onReward = std::move(onReward)] {
        if (!self) return;
        screen::UnblockInput();
        onReward();
      },
      [self] {
        if (self) self->runHeart.Play();
        screen::UnblockInput();
      });
}

void PopupLose::ArmBooster(bool drill) {
  if (LevelManager::Exists()) {
    if (GamePlay* play = screen::Form() ? screen::Form()->gamePlay.get() : nullptr) {
      play->isDrillHole = drill;
      play->isDeleteScrew = !drill;
    }
  }
  BackToPlay();
  if (LevelManager::Exists()) LevelManager::Ins().ResetCountTween();
  FormGame* form = screen::Form();
  if (form) {
    form->DisableButtons();
    if (drill) form->OpenPopupPhaseDrill();
    else form->OpenPopupPhaseScrew();
  }
  if (Level* level = CurrentLevel()) {
    if (drill) level->FlashingSquare();
    else level->FlashingAllScrew();
  }
  Close();
}

void PopupLose::ReviveDrill() {
  rt::Ref<PopupLose> self = this;
  Revive("revive_drill", [self] {
    if (AnalyticsManager* analytics = screen::Analytics()) {
      analytics->booster_spend("drill", screen::Record().level + 1);
      analytics->button_press("revive_drill");
    }
    if (self) self->ArmBooster(true);
  });
}

void PopupLose::ReviveScrew() {
  rt::Ref<PopupLose> self = this;
  Revive("revive_screw", [self] {
    if (AnalyticsManager* analytics = screen::Analytics()) {
      analytics->booster_spend("screw", screen::Record().level + 1);
      analytics->button_press("revive_screw");
    }
    if (self) self->ArmBooster(false);
  });
}

void PopupLose::ReviveTime() {
  rt::Ref<PopupLose> self = this;
  Revive("revive_time", [self] {
    if (AnalyticsManager* analytics = screen::Analytics())
      analytics->booster_superhard("revive", screen::Record().superHardLevel + 1);
    FormGame* form = screen::Form();
    if (form) form->ResumeGame();
    BackToPlay();
    if (form) form->ReviveSuperHard();
    if (self) self->Close();
  });
}

void PopupLose::TryAgain() {
  runHeart.Pause();
  screen::BlockInput();
  screen::Click();
  if (AnalyticsManager* analytics = screen::Analytics()) analytics->button_press("lose_try_again");
  if (GameConfig::Exists()) GameConfig::Ins().isLoseOnce = false;
  screen::CountLoss();
  rt::Ref<PopupLose> self = this;
  screen::ShowInterstitial("lose_try_again", [self] {
    if (!screen::TakeGift()) {
      screen::ReloadGame();
      return;
    }
    FormGame* form = screen::Form();
    if (!form) {
      AddSaturating(screen::Record().coin, screen::kGiftCoins);
      screen::ReloadGame();
      return;
    }
    form->FlyGift([form = rt::Ref<FormGame>(form)] {
      if (!form) return;
      form->UpdateCoin();
      form->engine().tweens().DelayedCall(kTryAgainReloadDelay, screen::ReloadGame).SetTarget(form->gameObject());
    });
  });
}

void PopupLose::Close() {
  runHeart.Kill();
  screen::MrecToBanner();
  if (popupGO) popupGO->SetActive(false);
}

}  // namespace boltfall
