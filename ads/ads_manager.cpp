/*
 * Keeps the conditions under which ads may show and passes allowed requests on to the mediation
 * and app-open managers. Start fills the capping clocks and begins mediation set-up, Update
 * advances them once _isAdsSetupDone is true, and ResetCondition zeroes the part that spaces out
 * interstitials. Remote values overwrite the same fields that the gates read, so a new value
 * counts from the next check. Requests that reach mediation end in a callback that runs the
 * caller's action first and lowers the input-blocking panel after it.
 */
#include "ads/ads_manager.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "ads/app_open_ads_manager.h"
#include "ads/mediation_manager.h"
#include "analytics/analytics_manager.h"
#include "runtime/core/engine.h"
#include "save/data_manager.h"
#include "sdk/remote_config.h"
#include "services/timer.h"

namespace boltfall {

namespace {

// A remote whole number goes through a 32-bit float and is rounded to the nearest integer.
float RemoteWholeNumber(int64_t value) { return std::nearbyint(static_cast<float>(value)); }

// The same, for an int field: values an int cannot hold are an error, not a wrapped number.
int RemoteWholeNumberAsInt(const std::string& key, int64_t value) {
  // A float holds 24 significant bits, so large values shift slightly: 16777217 becomes 16777216.
  const float rounded = RemoteWholeNumber(value);
  // The int maximum, 2147483647, becomes 2147483648 as a float, one more than an int holds, so the
  // upper test must be strict. The minimum is a power of two and converts exactly, so it may be
  // included.
  if (!(rounded >= static_cast<float>(std::numeric_limits<int>::min()) &&
        rounded < static_cast<float>(std::numeric_limits<int>::max())))
    throw std::out_of_range("remote value \"" + key + "\" = " + std::to_string(value) + " is out of range");
  return static_cast<int>(rounded);
}

}  // namespace

// With no record the level is 0, which still passes a start level of 0 or below.
int PlayerLevel() { return DataManager::Exists() ? DataManager::Ins().dataSaved.level : 0; }

// Fields are written one by one, so when a value is out of range the throw leaves the fields above
// it already changed.
void AdsManager::ApplyRemoteConfig(const rt::RemoteConfig& config) {
  AdsManager* ads = Ins.get();
  if (!ads) throw std::runtime_error("no AdsManager");
  ads->AOA_FirstOpen = config.GetBoolean("AOA_FirstOpen");
  ads->AOA_SessionStart = config.GetBoolean("AOA_SessionStart");
  ads->interStartLevel = RemoteWholeNumberAsInt("Inter_Start_Level", config.GetInt64("Inter_Start_Level"));
  // Only the threshold changes here, not the clock that Start filled. If 15 is raised to 30 after
  // Start, the clock still needs the remaining 15 seconds to pass.
  ads->timeWatchAds = RemoteWholeNumber(config.GetInt64("Reward_Capping"));
  ads->timeWatchAdsInter = RemoteWholeNumber(config.GetInt64("Inter_Capping"));
  ads->AOA_SwitchApps = config.GetBoolean("AOA_SwitchApps");
  ads->winBeforeInterTarget = RemoteWholeNumberAsInt("Win_Capping", config.GetInt64("Win_Capping"));
  ads->loseBeforeInterTarget = RemoteWholeNumberAsInt("Lose_Capping", config.GetInt64("Lose_Capping"));
}

void AdsManager::Awake() {
  SceneSingleton::Awake();
  if (isDuplicate_) return;
  // The hook is a static function that looks up Ins when it is called, so it holds no pointer to
  // this object.
  AnalyticsManager::applyRemoteToAds = &AdsManager::ApplyRemoteConfig;
}

void AdsManager::Start() {
  if (isDuplicate_) return;
  _isAdsSetupDone = false;
  winBeforeInter = loseBeforeInter = 0;
  // Both clocks start at their thresholds, so the first request of a run already passes them.
  _timeWatchAds = timeWatchAds;
  _timeWatchAdsInter = timeWatchAdsInter;
  // Without mediation the game still runs: RequestInterstitial completes at once and
  // ShowRewardedAd reports failure.
  if (MediationManager* mediation = MediationManager::Ins.get()) mediation->Setup();
  else spdlog::error("AdsManager: no MediationManager; no ad will load");
}

void AdsManager::Update() {
  // Holding the clocks still before set-up costs nothing, as Start has already put them at their
  // thresholds.
  if (!_isAdsSetupDone) return;
  const float dt = engine().time().deltaTime;
  _timeWatchAds += dt;
  _timeWatchAdsInter += dt;
}

// The rewarded clock must pass in every case; one of the other three conditions is then enough.
// With both times at 15 and both targets at 3, clocks of 20 and 5 seconds with 3 wins give true,
// and with 2 wins and no losses false. A target of 0 is met by a count of 0, leaving only the
// rewarded clock to decide.
bool AdsManager::IsInterstitialDue() const {
  return _timeWatchAds >= timeWatchAds &&
         (winBeforeInter >= winBeforeInterTarget || loseBeforeInter >= loseBeforeInterTarget ||
          _timeWatchAdsInter >= timeWatchAdsInter);
}

void AdsManager::ShowInterstitial(const std::string& placement, Action OnFinish) {
  RequestInterstitial(interStartLevel, placement, std::move(OnFinish));
}

void AdsManager::ShowInterstitialWin(const std::string& placement, Action OnFinish) {
  // With interStartLevel 5, a player at level 4 gets an ad here but none from ShowInterstitial.
  RequestInterstitial(interStartLevel - 1, placement, std::move(OnFinish));
}

// Applies the marketing, level and mediation gates, then hands over. IsInterstitialDue is not
// consulted here.
void AdsManager::RequestInterstitial(int startLevel, const std::string& placement, Action OnFinish) {
  rt::Ref<AdsManager> self = this;
  // Shared by the immediate and the delayed path, so both unlock the panel. The reference is
  // tested because an ad callback may come after the manager has gone.
  auto finish = [self, OnFinish = std::move(OnFinish)] {
    if (OnFinish) OnFinish();
    if (self) self->UnlockControl();
  };
  MediationManager* mediation = MediationManager::Ins.get();
  if (isMkt || PlayerLevel() < startLevel || !mediation) {
    // Logs only when the missing manager is the sole reason for showing nothing.
    if (!isMkt && !mediation && PlayerLevel() >= startLevel) spdlog::error("AdsManager: no MediationManager");
    finish();
    return;
  }
  mediation->SetInterPlacement(placement);
  mediation->ShowInterstitial(placement, [finish] {
    spdlog::info("Show inter ne");
    finish();
  });
}

void AdsManager::ShowRewardedAd(const std::string& nameEvent, Action OnFinish, Action OnFail) {
  if (isMkt) {
    if (OnFinish) OnFinish();
    return;
  }
  rt::Ref<AdsManager> self = this;
  MediationManager* mediation = MediationManager::Ins.get();
  // A missing manager counts as a failed ad, so no reward is given for an ad that was not seen.
  if (!mediation) {
    spdlog::error("AdsManager: no MediationManager; rewarded ad \"{}\" fails", nameEvent);
    if (OnFail) OnFail();
    UnlockControl();
    return;
  }
  mediation->ShowRewardedAd(
      nameEvent,
      [self, OnFinish = std::move(OnFinish)] {
        if (OnFinish) OnFinish();
        if (self) self->UnlockControl();
      },
      [self, OnFail = std::move(OnFail)] {
        if (OnFail) OnFail();
        if (self) self->UnlockControl();
      });
}

void AdsManager::ShowBanner() {
  if (!_isAdsSetupDone) return;
  if (MediationManager* mediation = MediationManager::Ins.get()) mediation->ShowBanner();
}

void AdsManager::HideBanner() {
  if (MediationManager* mediation = MediationManager::Ins.get()) mediation->HideBanner();
}

void AdsManager::ShowMREC() {
  if (isMkt || !_isAdsSetupDone) return;
  spdlog::info("Show MREC AdsManager");
  if (MediationManager* mediation = MediationManager::Ins.get()) mediation->ShowMrec("");
}

void AdsManager::HideMREC() {
  if (MediationManager* mediation = MediationManager::Ins.get()) mediation->HideMrec();
}

void AdsManager::BlockControl() {
  if (!panelBlockControl) return;
  panelBlockControl->SetActive(true);
  rt::Ref<AdsManager> self = this;
  // UnlockControl does not cancel this timer, which still fires and lowers the panel again.
  Timer::Schedule(*this, kBlockControlSeconds, [self] {
    if (self) self->UnlockControl();
  });
}

// The panel stays up until something calls UnlockControl, as the completion of an interstitial or
// rewarded request does.
void AdsManager::HardBlockControl() {
  if (panelBlockControl) panelBlockControl->SetActive(true);
}

void AdsManager::UnlockControl() {
  if (panelBlockControl) panelBlockControl->SetActive(false);
}

// The rewarded clock is left alone, so the spacing after a rewarded ad runs on independently.
void AdsManager::ResetCondition() {
  _timeWatchAdsInter = 0;
  winBeforeInter = 0;
  loseBeforeInter = 0;
}

void AdsManager::StartAds() {
  spdlog::error("Start Ads");
  if (AppOpenAdsManager* appOpen = AppOpenAdsManager::Instance.get()) appOpen->Setup();
  else spdlog::warn("AdsManager: no AppOpenAdsManager; no app-open ads this run");
  // ShowBanner returns early unless _isAdsSetupDone is true, so the flag must be set before
  // StartAds is called.
  if (!isMkt) ShowBanner();
}

void AdsManager::ShowAOAOpenGame() {
  spdlog::info("Check AOA Open Game");
  spdlog::info("Session Start: {}", AOA_SessionStart);
  AppOpenAdsManager* appOpen = AppOpenAdsManager::Instance.get();
  if (!DataManager::Exists()) {
    spdlog::error("AdsManager: no player record; the launch app-open rule is skipped");
    return;
  }
  PlayerRecord& record = DataManager::Ins().dataSaved;
  // Despite its name, isFirstAOA is true once the first-launch branch below has run, so this
  // branch serves later launches.
  if (record.isFirstAOA) {
    if (!AOA_SessionStart) spdlog::info("Không Show Open Game");
    else if (appOpen) appOpen->ShowAOA();
    return;
  }
  spdlog::info("Check First Open AOA");
  if (AOA_FirstOpen && appOpen) appOpen->ShowAOA();
  spdlog::info("AOA First Open False");
  // Set even when no ad was shown, so the first-launch rule is used up after one pass for this
  // record.
  record.isFirstAOA = true;
}

}  // namespace boltfall
