/*
 * Forwards each request to a manager looked up afresh at the moment of the call, so no manager
 * pointer is kept here between scenes. Ads and analytics come through a pointer that may be null;
 * the other managers are asked with Exists() first, except in Record. Ad callbacks are handed on,
 * or settled here when there is no ad manager.
 */
#include "screens/screen_calls.h"

#include "ads/ads_manager.h"
#include "analytics/analytics_manager.h"
#include "save/data_manager.h"
#include "screens/ui_manager.h"
#include "services/vibration_manager.h"

namespace boltfall::screen {

void Sound(SOUND_TYPE type) {
  if (SoundManager::Exists()) SoundManager::Ins().PlaySound(type);
}

void Vibrate() {
  if (VibrationManager::Exists()) VibrationManager::Ins().TriggerVibrate();
}

void Click() {
  Sound(SOUND_TYPE::UI_CLICK);
  Vibrate();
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

// Reading the flag also clears it, so a second call before the next gift returns false and the
// coins are paid once.
bool TakeGift() {
  AdsManager* ads = Ads();
  if (!ads || !ads->isGift) return false;
  ads->isGift = false;
  return true;
}

void CountLoss() {
  if (AdsManager* ads = Ads()) ads->loseBeforeInter += 1;
}

void BlockInput() {
  if (UIManager::Exists()) UIManager::Ins().BlockInput();
}

void UnblockInput() {
  if (UIManager::Exists()) UIManager::Ins().UnblockInput();
}

void SaveRecord() {
  if (DataManager::Exists()) DataManager::Ins().SaveData();
}

// The save comes first so the reloaded scene starts from a stored record.
void ReloadGame() {
  SaveRecord();
  if (UIManager::Exists()) UIManager::Ins().ChangeScene(Scene::Game);
}

FormGame* Form() { return UIManager::Exists() ? UIManager::Ins().formGame.get() : nullptr; }

// Returns a reference: changes land in the manager's own record, and SaveRecord stores them.
PlayerRecord& Record() { return DataManager::Ins().dataSaved; }

}  // namespace boltfall::screen
