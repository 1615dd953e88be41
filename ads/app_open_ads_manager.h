// App-open ads through the second ad SDK: one at launch (AdsManager::ShowAOAOpenGame) and one when
// the player comes back after having been away long enough. A show waits up to AOAWaitTime for an
// ad to load, then shows it if the capping clocks allow. Failed loads retry after 2, 4, 8, 16,
// 16 ... s. Also holds the second SDK's banner, which no flow of the game loads.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "runtime/core/ref.h"
#include "services/scene_singleton.h"

namespace rt {
class AppOpenAd;
class AppOpenAdSdk;
class AppOpenBannerView;
}  // namespace rt

namespace boltfall {

class AppOpenAdsManager : public SceneSingleton<AppOpenAdsManager, OnSecond::KeepFirst> {
 public:
  // The first instance (the design's name for `instance`); a later one destroys its own object.
  static inline rt::Ref<AppOpenAdsManager>& Instance = instance;

  // "Away since" before any trip to the background: the earliest time, i.e. very long ago.
  static constexpr int64_t kNeverAway = std::numeric_limits<int64_t>::min();
  // Seconds an app-open ad still counts as showing after it closed.
  static constexpr float kShowingAfterCloseSeconds = 3;
  // The return ad needs this zero-based level at least, and never shows at kNoReturnAdLevel.
  static constexpr int kMinReturnAdLevel = 2;
  static constexpr int kNoReturnAdLevel = 6;

  // Scene settings (from the ads settings).
  rt::Ref<rt::AppOpenAdSdk> sdk;
  std::string AD_UNIT_ID;
  std::string BANNER_AD_UNIT_ID;

  std::shared_ptr<rt::AppOpenAd> ad;  // the loaded ad, until shown
  bool isShowingAd = false;
  int64_t switchAppsTime = kNeverAway;  // Unix seconds of the last trip to the background
  bool dropAOA = false;
  std::shared_ptr<rt::AppOpenBannerView> bannerView;
  rt::RoutineHandle i_ShowAOA;
  bool _isLoading = false;
  int _timeLoad = 0;  // failed loads in a row

  // Background and return: the return rule.
  void OnApplicationPause(bool paused) override;

  // Starts the second SDK; when ready loads an ad and runs the launch rule.
  void Setup();
  // Starts (or restarts) the wait-then-show routine.
  void ShowAOA();
  // Cancels the pending show of the running wait.
  void DropShowAOA();
  bool IsAdAvailable() const { return ad != nullptr; }
  void LoadAd();
  void ShowAdIfAvailable();
  void LoadBannerAd();
  void ShowBannerAd();
  void HideBannerAd();

  // Seconds since the last trip to the background (saturating; very large when never away).
  int64_t SecondsAway() const;

 private:
  rt::Routine WaitThenShow();
  rt::Routine LoadAfter(float seconds);
  int64_t Now() const;
};

}  // namespace boltfall
