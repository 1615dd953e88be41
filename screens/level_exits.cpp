// The game screen's ways out of a level (win sequence, restart, skip, back to the normal game) and
// the super-hard controls with their timer.
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "analytics/analytics_manager.h"
#include "puzzle/game_play.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "runtime/engine.h"
#include "runtime/platform_services.h"
#include "runtime/tween_manager.h"
#include "runtime/ui_rect_transform.h"
#include "screens/form_game.h"
#include "screens/screen_calls.h"

namespace boltfall {

namespace {

void SuperHardEvent(const char* what) {
  if (AnalyticsManager* analytics = screen::Analytics())
    analytics->booster_superhard(what, screen::Record().superHardLevel + 1);
}

}  // namespace

std::string FormGame::ConvertTimeToString(int value) {
  return fmt::format("{:02d}:{:02d}", value / 60, value % 60);
}

int FormGame::SuperHardTimeLimit() const {
  if (!LevelManager::Exists() || !LevelManager::Ins().currentLevel) return 0;
  return LevelManager::Ins().currentLevel->superHardTime;
}

void FormGame::FlyGift(std::function<void()> afterCoins) {
  auto pay = [afterCoins = std::move(afterCoins)] {
    AddSaturating(screen::Record().coin, screen::kGiftCoins);
    if (afterCoins) afterCoins();
  };
  if (!interReward || !coinText) {
    pay();
    return;
  }
  interReward->StartFlyReward(*coinText->rectTransform(), std::move(pay));
}

void FormGame::OpenPopupWin() {
  screen::BlockInput();
  int effect = winEffects.empty() ? -1 : engine().services().random->Range(0, int(winEffects.size()));
  rt::Ref<FormGame> self = this;
  Later(kWinEffectDelay, [self, effect] {
    if (!self) return;
    screen::Sound(SOUND_TYPE::GAME_WIN);
    if (effect >= 0 && self->winEffects[size_t(effect)]) self->winEffects[size_t(effect)]->SetActive(true);
    self->Later(kWinInterDelay, [self] {
      screen::ShowInterstitialWin("win_level", [self] {
        if (!self) return;
        if (!screen::TakeGift()) {
          self->WinPopupShown();
          return;
        }
        self->FlyGift([self] {
          if (!self) return;
          self->UpdateCoinQuick();
          self->Later(kGiftToPopupDelay, [self] {
            if (self) self->WinPopupShown();
          });
        });
      });
    });
  });
}

void FormGame::WinPopupShown() {
  if (backgroundCv) backgroundCv->SetActive(false);
  if (popupWin) popupWin->gameObject().SetActive(true);
  screen::BannerToMrec();
  screen::UnblockInput();
}

void FormGame::OpenPopupWinSuperHard() {
  PauseGame();
  // Seconds used: the limit less what was left, plus the bought minute after a revive.
  int left = currentSuperHardTime;
  superHardCountTween.Kill();
  superHardCountTween = rt::Tween();
  screen::BannerToMrec();
  currentSuperHardTime = superHardLimit_ - left + (isRevive ? kSuperHardReviveSeconds : 0);
  if (popupWinSuperHard) popupWinSuperHard->Show();
  screen::Sound(SOUND_TYPE::GAME_WIN);
}

void FormGame::Restart() {
  PauseGame();
  screen::BlockInput();
  screen::Click();
  screen::CountLoss();
  rt::Ref<FormGame> self = this;
  screen::ShowInterstitial("try_again", [self] {
    if (!self || !screen::TakeGift()) {
      screen::ReloadGame();
      return;
    }
    self->FlyGift([self] {
      if (!self) return;
      self->UpdateCoinQuick();
      self->Later(kExitGiftReloadDelay, screen::ReloadGame);
    });
  });
}

void FormGame::Skip() {
  PlayerRecord& record = screen::Record();
  if (record.isSuperHard) {
    record.isSuperHard = false;
    screen::ReloadGame();
    return;
  }
  PauseGame();
  screen::BlockInput();
  screen::Click();
  record.isChallenge = false;
  if (LevelManager::Exists()) LevelManager::Ins().CheckNextChallenge();
  rt::Ref<FormGame> self = this;
  screen::ShowInterstitial("skip_challenge", [self] {
    if (!self || !screen::TakeGift()) {
      screen::ReloadGame();
      return;
    }
    self->FlyGift([self] {
      if (self) self->Later(kSkipGiftReloadDelay, screen::ReloadGame);
    });
  });
}

void FormGame::BackNormal() {
  PauseGame();
  screen::BlockInput();
  screen::Click();
  rt::Ref<FormGame> self = this;
  screen::ShowInterstitial("back_normal_game", [self] {
    if (!self) return;
    auto leave = [self] {
      if (!self) return;
      screen::Record().isSuperHard = false;
      self->Later(kBackNormalReloadDelay, screen::ReloadGame);
    };
    if (!screen::TakeGift()) {
      leave();
      return;
    }
    self->FlyGift([self, leave] {
      if (self) self->UpdateCoinQuick();
      leave();
    });
  });
}

void FormGame::PlaySuperHard() {
  screen::Record().isSuperHard = true;
  screen::ReloadGame();
}

void FormGame::StartSuperHardTimer(int seconds) {
  rt::Ref<FormGame> self = this;
  currentSuperHardTime = seconds;
  if (superHardCountText) superHardCountText->text = ConvertTimeToString(seconds);
  superHardCountTween.Kill();
  superHardCountTween = engine()
                            .tweens()
                            .ValueInt(seconds, 0, float(seconds),
                                      [self](int v) {
                                        if (!self) return;
                                        self->currentSuperHardTime = v;
                                        if (self->superHardCountText)
                                          self->superHardCountText->text = ConvertTimeToString(v);
                                      })
                            .SetEase(rt::Ease::Linear)
                            .SetTarget(gameObject())
                            .OnComplete([] {
                              if (screen::Record().isSuperHard && LevelManager::Exists()) LevelManager::Ins().Defeat();
                            });
}

void FormGame::ReviveSuperHard() {
  isRevive = true;
  StartSuperHardTimer(kSuperHardReviveSeconds);
}

void FormGame::RewardReplay() {
  PauseGame();
  screen::BlockInput();
  screen::Click();
  rt::Ref<FormGame> self = this;
  screen::ShowRewarded(
      "super_hard_replay",
      [] {
        SuperHardEvent("replay");
        screen::ReloadGame();
      },
      [self] {
        screen::UnblockInput();
        if (self) self->ResumeGame();
      });
}

void FormGame::SuperHardHint() {
  PauseGame();
  if (isSuperHardHint) {
    OpenPopupShowHint();
    screen::Click();
    return;
  }
  rt::Ref<FormGame> self = this;
  screen::ShowRewarded(
      "super_hard_hint",
      [self] {
        SuperHardEvent("hint");
        if (!self) return;
        if (self->superHardHintAds) self->superHardHintAds->SetActive(false);
        self->isSuperHardHint = true;
        self->OpenPopupShowHint();
        screen::Click();
      },
      [self] {
        if (self) self->ResumeGame();
      });
}

void FormGame::SuperHardScrew() {
  rt::Ref<FormGame> self = this;
  screen::ShowRewarded(
      "super_hard_screw",
      [self] {
        SuperHardEvent("screw");
        if (!self) return;
        if (self->gamePlay) {
          self->gamePlay->ResetScrew();
          self->gamePlay->isDeleteScrew = true;
          self->gamePlay->isDrillHole = false;
        }
        self->UpdateBoosterScrew();
        self->DisableButtons();
        self->OpenPopupPhaseScrew();
        self->PauseGame();
        if (LevelManager::Exists() && LevelManager::Ins().currentLevel)
          LevelManager::Ins().currentLevel->FlashingAllScrew();
        screen::Click();
      },
      nullptr);
}

}  // namespace boltfall
