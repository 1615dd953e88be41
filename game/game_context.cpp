/*
 * Forwards the game's requests to the manager or screen desk that handles them and falls back to a
 * fixed result when there is none. The desk is reached through a registered finder function, the
 * managers through their singletons. Neither is cached here, so a desk or manager that appears or
 * goes away between two calls is noticed by the next one.
 */
#include "game/game_context.h"

#include "ads/ads_manager.h"
#include "analytics/analytics_manager.h"
#include "game/game_manager.h"
#include "game/vibration_manager.h"
#include "save/data_manager.h"

namespace boltfall::game {

namespace {
ScreenDesk* (*g_desk)() = nullptr;

// Null both before a finder is registered and when the finder itself returns no desk.
ScreenDesk* Desk() { return g_desk ? g_desk() : nullptr; }
}  // namespace

void SetScreenDesk(ScreenDesk* (*current)()) { g_desk = current; }

PlayScreen* Screen() {
  ScreenDesk* desk = Desk();
  return desk ? desk->PlayScreenOfScene() : nullptr;
}

bool IsPauseGame() {
  PlayScreen* form = Screen();
  return form && form->isPauseGame;
}

bool CanWin() {
  PlayScreen* form = Screen();
  return !form || form->canWin;
}

bool CanLose() {
  PlayScreen* form = Screen();
  return !form || form->canLose;
}

PlayerRecord& Record() {
  // The fallback is one object shared by all calls, so changes to it last until the process ends,
  // but SaveRecord does not store them.
  if (DataManager::Exists()) return DataManager::Ins().dataSaved;
  static PlayerRecord standalone;
  return standalone;
}

GameState CurrentGameState() { return GameManager::Exists() ? GameManager::Ins().state : GameState::GAMEPLAY; }

void ChangeGameState(GameState state) {
  if (GameManager::Exists()) GameManager::Ins().ChangeState(state);
}

void Sound(SOUND_TYPE type) {
  if (SoundManager::Exists()) SoundManager::Ins().PlaySound(type);
}

void Click() {
  Sound(SOUND_TYPE::UI_CLICK);
  Vibrate();
}

void Vibrate() {
  if (VibrationManager::Exists()) VibrationManager::Ins().TriggerVibrate();
}

AnalyticsManager* Analytics() { return AnalyticsManager::Ins.get(); }
AdsManager* Ads() { return AdsManager::Ins.get(); }

void ShowInterstitial(const std::string& placement, Action onFinish) {
  if (AdsManager* ads = Ads()) ads->ShowInterstitial(placement, std::move(onFinish));
  else if (onFinish) onFinish();
}

void ShowInterstitialWin(const std::string& placement, Action onFinish) {
  if (AdsManager* ads = Ads()) ads->ShowInterstitialWin(placement, std::move(onFinish));
  else if (onFinish) onFinish();
}

// With no ad manager the failure action runs, so nothing is granted for an ad that was not shown.
void ShowRewarded(const std::string& placement, Action onFinish, Action onFail) {
  if (AdsManager* ads = Ads()) ads->ShowRewardedAd(placement, std::move(onFinish), std::move(onFail));
  else if (onFail) onFail();
}

void BannerToMrec() {
  if (AdsManager* ads = Ads()) {
    ads->HideBanner();
    ads->ShowMREC();
  }
}

void MrecToBanner() {
  if (AdsManager* ads = Ads()) {
    ads->HideMREC();
    ads->ShowBanner();
  }
}

bool TakeGift() {
  AdsManager* ads = Ads();
  if (!ads || !ads->isGift) return false;
  // Cleared as it is taken, so a second call returns false until the flag is set again.
  ads->isGift = false;
  return true;
}

void CountLoss() {
  if (AdsManager* ads = Ads()) ads->loseBeforeInter += 1;
}

void BlockInput() {
  if (ScreenDesk* desk = Desk()) desk->BlockInput();
}

void UnblockInput() {
  if (ScreenDesk* desk = Desk()) desk->UnblockInput();
}

void SaveRecord() {
  if (DataManager::Exists()) DataManager::Ins().SaveData();
}

void ReloadGame() {
  SaveRecord();
  if (ScreenDesk* desk = Desk()) desk->ReloadGameScene();
}

}  // namespace boltfall::game
