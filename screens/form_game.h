// The game screen over the board: level label, coin counter, booster buttons, shop, settings,
// restart and skip buttons, the super-hard controls and timer, every popup of the game scene, and
// the play gates the puzzle obeys (isPauseGame, canWin, canLose). The ways out of a level and the
// super-hard controls are in level_exits.cpp.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/play_screen.h"
#include "runtime/anim/tween.h"
#include "runtime/core/component.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/ui/ui_text.h"
#include "screens/booster_slot.h"
#include "screens/inter_reward.h"
#include "screens/lazy_popup.h"
#include "screens/popup_gift_inter.h"
#include "screens/popup_lose.h"
#include "screens/popup_restart.h"
#include "screens/popup_win.h"
#include "screens/screen_popup.h"

namespace boltfall {

class GamePlay;
class PopupTutorial;
class CamControl;

class FormGame : public rt::Component, public PlayScreen {
 public:
  // The game screen of the loaded scene (the UIManager's), or null.
  static FormGame* Ins();

  // Seconds after ResumeGame before a win or a defeat may be declared again.
  static constexpr float kResumeGateDelay = 0.5f;
  static constexpr float kCoinCountSeconds = 1;        // UpdateCoin
  static constexpr float kCoinCountQuickSeconds = 0.5f; // UpdateCoinQuick
  static constexpr float kRatingDelay = 1;             // seconds after the level starts
  static constexpr float kChallengeOfferDelay = 0.5f;
  static constexpr int kRatingLevel = 6;               // zero-based level that asks for a rating
  static constexpr int kChallengeEvery = 5;            // levels between challenge offers
  static constexpr int kSuperHardReviveSeconds = 60;
  // Win sequence.
  static constexpr float kWinEffectDelay = 0.4f;
  static constexpr float kWinInterDelay = 1;
  static constexpr float kGiftToPopupDelay = 0.5f;
  // Exits: seconds from the gift's coins (or the ad) to the reload.
  static constexpr float kExitGiftReloadDelay = 0.5f;
  static constexpr float kSkipGiftReloadDelay = 1;
  static constexpr float kBackNormalReloadDelay = 0.5f;

  // Scene data.
  rt::Ref<GamePlay> gamePlay;
  rt::Ref<rt::Text> levelText, coinText;
  int currentCoin = 0;
  rt::Ref<rt::GameObject> backgroundCv;
  rt::Ref<PopupWin> popupWin;
  rt::Ref<PopupLose> popupLose;
  rt::Ref<ScreenPopup> popupShop, popupSetting;
  rt::Ref<ScreenPopup> popupDrill, popupScrew, popupHint, popupShowHint, popupPhaseDrill, popupPhaseScrew;
  rt::Ref<PopupTutorial> popupTutorial;
  rt::Ref<PopupRestart> popupRestart;
  rt::Ref<PopupGiftInter> popupGiftInter;
  // Stand-ins of the four popups above and of the tutorial caption until each is first opened
  // (their slots stay empty till then).
  rt::Ref<LazyPopup> popupWinPlace, popupLosePlace, popupRestartPlace, popupGiftInterPlace, popupTutorialPlace;
  rt::Ref<ScreenPopup> popupNoInternet, popupChallenge, popupRating, popupSuperHard, popupWinSuperHard;
  rt::Ref<ScreenPopup> popupProgress, popupClaimPrize;
  rt::Ref<BoosterSlot> boosterDrill, boosterScrew, boosterHint;
  rt::Ref<rt::GameObject> shopNoti, shopBtn;
  std::vector<rt::Ref<rt::GameObject>> winEffects;
  rt::Ref<rt::GameObject> skipBtn;
  rt::Ref<rt::GameObject> levelHolder, levelRescueHolder;
  rt::Ref<CamControl> camControl;
  rt::Ref<rt::GameObject> superHardBtnGO, superHardNoti;
  rt::Ref<rt::GameObject> superHardCount;
  rt::Ref<rt::Text> superHardCountText;
  rt::Tween superHardCountTween;
  rt::Ref<rt::GameObject> superHardBottom, superHardBackBtn, superHardHintAds;
  // Stand-in of superHardBottom, built when a super-hard level first shows it.
  rt::Ref<LazyPopup> superHardBottomPlace;
  bool isSuperHardHint = false;
  int currentSuperHardTime = 0;
  bool isRevive = false;
  rt::Ref<rt::GameObject> normalBottom, restartBtn;
  rt::Ref<rt::GameObject> topBar;  // the board is fitted below what it shows
  rt::Ref<InterReward> interReward;
  std::vector<rt::Ref<rt::GameObject>> tutHideBtns;

  // Sets the screen up for the mode the player record names.
  void Start() override;

  // Board moves refused, the defeat countdown paused, no win or defeat declared.
  void PauseGame() override;
  // Board moves allowed at once; the countdown and the win and defeat gates 0.5 s later.
  void ResumeGame() override;
  void DisableButtons();
  void EnableButtons();
  void UpdateBoosterDrill();
  void UpdateBoosterScrew();
  void UpdateBoosterHint();
  // Counts the coin counter to the record's balance over 1 s (UpdateCoinQuick: 0.5 s).
  void UpdateCoin();
  void UpdateCoinQuick();
  void CheckShopNoti();
  void CheckSuperHardNoti();
  void Comfirm();
  // The rescue layout of the level area and the wider camera.
  void SetupRescue() override;
  // A rescue key reached its chain: the character's next animation step.
  void UpdateKey() override;
  void StartTutDrill();
  void StartTutScrew();

  // Level set-up per mode.
  void SetupNormalLevel();
  // The normal level the screen names and sets up for: a level run's own level (a level chosen on
  // the command line), else the record's.
  int LevelShown() const;
  // Fits the camera so the level lies between the top bar and the bottom bar of the mode.
  void FitBoard();
  void SetupChallengeLevel();
  void SetupSuperHardLevel();
  // Hides the boosters not yet offered at the normal level `level`.
  void CheckBoosterShow(int level);
  // The level-start offers: remover tutorial, drill tutorial, or the challenge offer.
  void CheckPopupChallenge();
  void CheckGiftInter() { CheckPopupChallenge(); }

  // Popups.
  void OpenPopupPhaseDrill();
  void OpenPopupDrill();
  void OpenPopupPhaseScrew();
  void OpenPopupScrew();
  void OpenPopupShowHint();
  void OpenPopupHint();
  void OpenPopupLose() override;
  void OpenPopupRestart() override;
  void OpenPopupShop();
  void OpenPopupSetting();
  void OpenPopupRating();
  void OpenPopupInternet();
  void OpenPopupTutorial();
  rt::GameObject* OpenTutorialPopup() override;
  void OpenPopupGiftInter();
  void OpenPopupSuperHard();
  void OpenPopupClaimPrize();
  void OpenPopupProgress();
  void OpenPopupChallenge();
  void OpenBackground();

  // Level exits and super-hard controls (level_exits.cpp).
  void OpenPopupWin() override;
  void OpenPopupWinSuperHard() override;
  void Restart();
  void Skip();
  void BackNormal();
  void PlaySuperHard();
  void RewardReplay();
  void SuperHardHint();
  void SuperHardScrew();
  void ReviveSuperHard();
  // Seconds as "mm:ss" (75 -> "01:15").
  static std::string ConvertTimeToString(int value);
  // The interstitial gift: the coin flies to the counter, 5 coins are added, then afterCoins runs.
  void FlyGift(std::function<void()> afterCoins);
  // The current level's super-hard time limit in seconds (0 outside a level).
  int SuperHardTimeLimit() const;

 private:
  void CountCoin(float seconds);
  void StartSuperHardTimer(int seconds);
  // Runs fn after seconds (a delayed call that dies with the screen).
  void Later(float seconds, std::function<void()> fn);
  void WinPopupShown();
  // Stops drawing the won level's board under the win and progress popups.
  void HideFinishedBoard();

  rt::Tween resumeGates_;
  rt::Tween coinTween_;
  int superHardLimit_ = 0;  // T of the running level, seconds
};

}  // namespace boltfall
