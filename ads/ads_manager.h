// The one door through which game code asks for advertisements: interstitials with their level
// gate and capping clocks, rewarded ads, the banner and the medium rectangle, the input-blocking
// panel while a full-screen ad opens, and the interstitial gift flag. Requests go on to
// MediationManager; app-open ads to AppOpenAdsManager.
//
// Every request runs exactly one of its actions, once, on the main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/core/ref.h"
#include "services/scene_singleton.h"

namespace rt {
class RemoteConfig;
}

namespace boltfall {

class AdsManager : public SceneSingleton<AdsManager, OnSecond::KeepFirst> {
 public:
  using Action = std::function<void()>;

  // The first instance (the design's name for `instance`); a later one destroys its own object.
  static inline rt::Ref<AdsManager>& Ins = instance;

  // Seconds the input-blocking panel stays up after BlockControl at most.
  static constexpr float kBlockControlSeconds = 1.5f;

  // Marketing build: no ad is ever shown; interstitials complete and rewarded ads reward at once.
  bool isMkt = false;
  // Minimum time since the last rewarded ad before an interstitial or app-open ad, in seconds.
  // Remote key "Reward_Capping".
  float timeWatchAds = 15;
  // Time since the last full-screen ad after which an interstitial may show without any win or
  // loss, in seconds; also the minimum for app-open ads. Remote key "Inter_Capping".
  float timeWatchAdsInter = 15;
  // Seconds the app-open routine waits for an ad to finish loading.
  float AOAWaitTime = 5;
  // The full-screen panel that swallows taps while a full-screen ad opens; may be absent.
  rt::Ref<rt::GameObject> panelBlockControl;
  // App-open ad at the very first launch. Remote key "AOA_FirstOpen".
  bool AOA_FirstOpen = false;
  // App-open ad at every later launch. Remote key "AOA_SessionStart".
  bool AOA_SessionStart = true;
  // App-open ad when the player returns to the app. Remote key "AOA_SwitchApps".
  bool AOA_SwitchApps = true;
  // Seconds away from the app before the return ad.
  int64_t AOA_SwitchApps_Seconds = 20;

  // Capping clocks, seconds since the last rewarded ad and since the last full-screen ad. They
  // run only once the mediation SDK is ready.
  float _timeWatchAds = 0;
  float _timeWatchAdsInter = 0;
  bool _isAdsSetupDone = false;

  // Scene settings until the remote configuration replaces them.
  int winBeforeInterTarget = 0;   // wins that make an interstitial due; remote key "Win_Capping"
  int loseBeforeInterTarget = 0;  // losses or retries that make one due; remote key "Lose_Capping"
  int interStartLevel = 0;        // first zero-based level index with interstitials; "Inter_Start_Level"

  int winBeforeInter = 0;   // levels won since the last full-screen ad
  int loseBeforeInter = 0;  // restarts and retries since the last full-screen ad
  // An interstitial has just been shown; the caller's completion grants the gift and clears it.
  bool isGift = false;

  // Registers the first instance and keeps it across scene changes.
  void Awake() override;
  // Writes the remote tuning values into Ins (see AnalyticsManager::RefrectProperties).
  static void ApplyRemoteConfig(const rt::RemoteConfig& config);
  // Resets the clocks so the first request of a run passes them, and starts the mediation SDK.
  void Start() override;
  // Advances both capping clocks by the frame time once the SDK is ready.
  void Update() override;

  // OnFinish (may be empty) runs once: after the ad closes, or at once when none shows.
  void ShowInterstitial(const std::string& placement, Action OnFinish);
  // The same just before the win popup: the level gate is one level lower.
  void ShowInterstitialWin(const std::string& placement, Action OnFinish);
  // OnFinish when the player earned the reward, OnFail (may be empty) otherwise.
  void ShowRewardedAd(const std::string& nameEvent, Action OnFinish, Action OnFail = nullptr);

  void ShowBanner();
  void HideBanner();
  void ShowMREC();
  void HideMREC();

  // Raises the input-blocking panel and lowers it again after kBlockControlSeconds.
  void BlockControl();
  // Raises the panel with no timed release.
  void HardBlockControl();
  void UnlockControl();
  // The same on the live manager, if any: ad callbacks may come after it went.
  static void UnlockLiveControl() {
    if (AdsManager* ads = Ins.get()) ads->UnlockControl();
  }

  // The interstitial capping test: the rewarded clock has run its course, and enough wins, or
  // enough losses, or enough time since the last full-screen ad.
  bool IsInterstitialDue() const;
  // Zeroes the full-screen clock and the win and loss counts.
  void ResetCondition();
  // The mediation SDK is ready: starts the app-open SDK and shows the banner.
  void StartAds();
  // The launch rule of app-open ads; runs once the app-open SDK is ready.
  void ShowAOAOpenGame();

 private:
  void RequestInterstitial(int startLevel, const std::string& placement, Action OnFinish);
};

// The player's zero-based level, or 0 when no record is loaded.
int PlayerLevel();

}  // namespace boltfall
