// The game screen's ways out of a level (win sequence, restart, skip, back to the normal game) and
// the super-hard controls with their timer.
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "analytics/analytics_manager.h"
#include "game/game_context.h"
#include "puzzle/game_play.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "runtime/host/platform_services.h"
#include "runtime/ui/ui_rect_transform.h"
#include "screens/form_game.h"

namespace boltfall {

namespace {

void SuperHardEvent(const char* what) {
  if (AnalyticsManager* analytics = game::Analytics())
    analytics->booster_superhard(what, game::Record().superHardLevel + 1);
}

}  // namespace

// Minutes are not folded into hours: 75 gives "01:15" and 3600 gives "60:00".
std::string FormGame::ConvertTimeToString(int value) {
  return fmt::format("{:02d}:{:02d}", value / 60, value % 60);
}

int FormGame::SuperHardTimeLimit() const {
  if (!LevelManager::Exists() || !LevelManager::Ins().currentLevel) return 0;
  return LevelManager::Ins().currentLevel->superHardTime;
}

// The coins are added inside pay, just before afterCoins; a caller that needs the new balance has
// to do its work there and not after FlyGift returns.
void FormGame::FlyGift(std::function<void()> afterCoins) {
  auto pay = [afterCoins = std::move(afterCoins)] {
    AddSaturating(game::Record().coin, game::kGiftCoins);
    if (afterCoins) afterCoins();
  };
  // With no flight to show, the coins are still paid, and afterCoins then runs before FlyGift
  // returns.
  if (!interReward || !coinText) {
    pay();
    return;
  }
  interReward->StartFlyReward(*coinText->rectTransform(), std::move(pay));
}

// Input stays blocked through both delays, the interstitial and any gift flight, until
// WinPopupShown lowers the blocker.
void FormGame::OpenPopupWin() {
  game::BlockInput();
  // An empty list gives -1, which skips the effect below; otherwise the pick is made here and
  // carried into the delayed call.
  int effect = winEffects.empty() ? -1 : engine().services().random->Range(0, int(winEffects.size()));
  rt::Ref<FormGame> self = this;
  Later(kWinEffectDelay, [self, effect] {
    if (!self) return;
    game::Sound(SOUND_TYPE::GAME_WIN);
    if (effect >= 0 && self->winEffects[size_t(effect)]) self->winEffects[size_t(effect)]->SetActive(true);
    self->Later(kWinInterDelay, [self] {
      game::ShowInterstitialWin("win_level", [self] {
        if (!self) return;
        if (!game::TakeGift()) {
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
  HideFinishedBoard();
  if (PopupWin* win = BuiltPopup(popupWin, popupWinPlace)) win->gameObject().SetActive(true);
  game::BannerToMrec();
  game::UnblockInput();
}

void FormGame::OpenPopupWinSuperHard() {
  PauseGame();
  // Seconds used: the limit less what was left, plus the bought minute after a revive.
  int left = currentSuperHardTime;
  // The tween's callback writes currentSuperHardTime as well, so it is stopped before that field
  // takes its new meaning of seconds used.
  superHardCountTween.Kill();
  superHardCountTween = rt::Tween();
  game::BannerToMrec();
  // With a limit of 180 and 50 left this gives 130; after a revive restarted the count at 60, 50
  // left gives 180 - 50 + 60 = 190.
  currentSuperHardTime = superHardLimit_ - left + (isRevive ? kSuperHardReviveSeconds : 0);
  if (popupWinSuperHard) popupWinSuperHard->Show();
  game::Sound(SOUND_TYPE::GAME_WIN);
}

void FormGame::Restart() {
  PauseGame();
  game::BlockInput();
  game::Click();
  game::CountLoss();
  rt::Ref<FormGame> self = this;
  game::ShowInterstitial("try_again", [self] {
    // The screen is tested first, so a gift is not taken when no screen is left to fly it to the
    // counter.
    if (!self || !game::TakeGift()) {
      game::ReloadGame();
      return;
    }
    self->FlyGift([self] {
      if (!self) return;
      self->UpdateCoinQuick();
      self->Later(kExitGiftReloadDelay, game::ReloadGame);
    });
  });
}

void FormGame::Skip() {
  PlayerRecord& record = game::Record();
  if (record.isSuperHard) {
    record.isSuperHard = false;
    game::ReloadGame();
    return;
  }
  PauseGame();
  game::BlockInput();
  game::Click();
  // The flag is cleared ahead of CheckNextChallenge and the ad, so the check starts with this
  // challenge already over.
  record.isChallenge = false;
  if (LevelManager::Exists()) LevelManager::Ins().CheckNextChallenge();
  rt::Ref<FormGame> self = this;
  game::ShowInterstitial("skip_challenge", [self] {
    if (!self || !game::TakeGift()) {
      game::ReloadGame();
      return;
    }
    self->FlyGift([self] {
      if (self) self->Later(kSkipGiftReloadDelay, game::ReloadGame);
    });
  });
}

void FormGame::BackNormal() {
  PauseGame();
  game::BlockInput();
  game::Click();
  rt::Ref<FormGame> self = this;
  game::ShowInterstitial("back_normal_game", [self] {
    if (!self) return;
    // Both routes, with a gift and without, leave through here, so the super-hard flag drops only
    // after the ad and any flight.
    auto leave = [self] {
      if (!self) return;
      game::Record().isSuperHard = false;
      self->Later(kBackNormalReloadDelay, game::ReloadGame);
    };
    if (!game::TakeGift()) {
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
  game::Record().isSuperHard = true;
  game::ReloadGame();
}

void FormGame::StartSuperHardTimer(int seconds) {
  rt::Ref<FormGame> self = this;
  currentSuperHardTime = seconds;
  if (superHardCountText) superHardCountText->text = ConvertTimeToString(seconds);
  // A revive starts a second countdown; killing the first keeps one tween alone writing the time
  // and the text.
  superHardCountTween.Kill();
  // Linear over as many seconds as the start value, so the count drops by one a second: 90 runs
  // from "01:30" to "00:00".
  superHardCountTween = engine()
                            .system<rt::TweenManager>()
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
                              // A count that ends after the mode was left brings no defeat.
                              if (game::Record().isSuperHard && LevelManager::Exists()) LevelManager::Ins().Defeat();
                            });
}

void FormGame::ReviveSuperHard() {
  // OpenPopupWinSuperHard reads isRevive to add the bought seconds to the time used.
  isRevive = true;
  StartSuperHardTimer(kSuperHardReviveSeconds);
}

void FormGame::RewardReplay() {
  PauseGame();
  game::BlockInput();
  game::Click();
  rt::Ref<FormGame> self = this;
  // The reward callback needs no self: the reload goes ahead even if the screen has gone. The
  // other callback undoes the block and the pause.
  game::ShowRewarded(
      "super_hard_replay",
      [] {
        SuperHardEvent("replay");
        game::ReloadGame();
      },
      [self] {
        game::UnblockInput();
        if (self) self->ResumeGame();
      });
}

void FormGame::SuperHardHint() {
  PauseGame();
  // Once an ad has paid for the hint, it opens again with no further ad.
  if (isSuperHardHint) {
    OpenPopupShowHint();
    game::Click();
    return;
  }
  rt::Ref<FormGame> self = this;
  game::ShowRewarded(
      "super_hard_hint",
      [self] {
        SuperHardEvent("hint");
        if (!self) return;
        if (self->superHardHintAds) self->superHardHintAds->SetActive(false);
        self->isSuperHardHint = true;
        self->OpenPopupShowHint();
        game::Click();
      },
      [self] {
        if (self) self->ResumeGame();
      });
}

void FormGame::SuperHardScrew() {
  rt::Ref<FormGame> self = this;
  // Nothing is paused or blocked before the ad, so there is nothing to undo when it brings no
  // reward; the pause comes with the reward.
  game::ShowRewarded(
      "super_hard_screw",
      [self] {
        SuperHardEvent("screw");
        if (!self) return;
        if (self->gamePlay) {
          self->gamePlay->ResetScrew();
          // Removing a screw and drilling a hole both wait for a tap, so one flag is raised and
          // the other lowered.
          self->gamePlay->isDeleteScrew = true;
          self->gamePlay->isDrillHole = false;
        }
        self->UpdateBoosterScrew();
        self->DisableButtons();
        self->OpenPopupPhaseScrew();
        self->PauseGame();
        if (LevelManager::Exists() && LevelManager::Ins().currentLevel)
          LevelManager::Ins().currentLevel->FlashingAllScrew();
        game::Click();
      },
      nullptr);
}

}  // namespace boltfall
