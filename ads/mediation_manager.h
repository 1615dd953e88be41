// The only code that talks to the mediation ad SDK: initialises it, loads interstitial and
// rewarded ads with growing retry delays (2, 4, 8, 16, 16 ... s), shows them on AdsManager's
// request, turns the SDK's callbacks into the request's actions, keeps the input-blocking panel in
// step, and reports the ad funnel and revenue to analytics and attribution.
//
// One interstitial and one rewarded request are pending at a time. A request that arrives while
// another of its kind is pending is answered at once (interstitial: completed; rewarded: failed),
// so that neither caller is left waiting and the pending one keeps its actions.
#pragma once
#include <functional>
#include <string>

#include "runtime/core/ref.h"
#include "services/scene_singleton.h"

namespace rt {
class MediationSdk;
struct AdInfo;
struct AdError;
}  // namespace rt

namespace boltfall {

class MediationManager : public SceneSingleton<MediationManager, OnSecond::KeepFirst> {
 public:
  using Action = std::function<void()>;

  // The first instance (the design's name for `instance`); a later one destroys its own object.
  static inline rt::Ref<MediationManager>& Ins = instance;

  // Seconds before the retry of a load that failed `attempt` times in a row: 2, 4, 8, 16, 16 ...
  static float RetryDelaySeconds(int attempt);

  // Scene settings (account data from the ads settings).
  rt::Ref<rt::MediationSdk> sdk;
  bool isIOS = false;  // selects the second set of unit ids
  std::string MediationSdkKey;
  std::string InterstitialAdUnitId, RewardedAdUnitId, BannerAdUnitId;
  std::string InterstitialAdUnitId_IOS, RewardedAdUnitId_IOS, BannerAdUnitId_IOS;
  std::string mrecAdUnitId;
  std::string attributionNetworkLabel;  // monetisation network of attribution revenue reports

  // Pending actions of the current requests.
  Action OnInter_Finish;
  Action OnRewardAds_Finish, OnRewardAds_Fail;
  std::string interPlacement;
  std::string _rewardPlacement;
  bool recieveReward = false;   // the reward was earned during the ad now on screen
  bool showingVideoAds = false;  // a rewarded ad is on screen (cleared on return from background)
  int interstitialRetryAttempt = 0, rewardedRetryAttempt = 0;

  // Initialises the SDK; when ready, sets up the four ad kinds and starts AdsManager's ads.
  void Setup();
  // Capping test, then (next frame) show or complete.
  void ShowInterstitial(const std::string& placement, Action OnFinish);
  void SetInterPlacement(const std::string& placement) { interPlacement = placement; }
  void ResetInterPlacement() { interPlacement.clear(); }
  void ShowRewardedAd(const std::string& placement, Action OnFinish, Action OnFail);
  // Load when the device is online and no ad is ready.
  void LoadInterstitial();
  void LoadRewardedAd();
  bool IsLoadInterstitial() const;
  bool isRewardedVideoAvailable() const;
  void ShowBanner();
  void HideBanner();
  void ShowMrec(const std::string& placement);
  void HideMrec();
  // True when the player must be offered the privacy options.
  bool IsConsentForm();
  void LoadAndShowCmpFlow();

  // Whether a request of the kind is waiting for its ad to end.
  bool interPending() const { return static_cast<bool>(OnInter_Finish); }
  bool rewardPending() const { return static_cast<bool>(OnRewardAds_Finish); }

 private:
  rt::MediationSdk& Sdk() const;
  const std::string& InterUnit() const { return isIOS ? InterstitialAdUnitId_IOS : InterstitialAdUnitId; }
  const std::string& RewardUnit() const { return isIOS ? RewardedAdUnitId_IOS : RewardedAdUnitId; }
  const std::string& BannerUnit() const { return isIOS ? BannerAdUnitId_IOS : BannerAdUnitId; }
  bool Online() const;
  void OnSdkInitialized();
  void SetupInterstitial();
  void SetupRewarded();
  void SetupBanner();
  void SetupMrec();
  rt::Routine ShowInterstitialNextFrame();
  rt::Routine LoadAfter(float seconds, bool rewarded);
  // Runs and clears the pending interstitial completion (nothing when none is pending).
  void FinishInter();
  // Runs one of the pending rewarded actions and clears both.
  void EndReward(bool earned);
  void ReportImpression(const rt::AdInfo& info);
  void ReportRevenueRecord(const rt::AdInfo& info, const char* format);
  void ReportAttributionRevenue(const rt::AdInfo& info);

};

}  // namespace boltfall
