/*
 * Loads app-open ads, one at a time, and shows them at launch or when the player returns to the
 * app. Setup starts the SDK, whose callback begins the first load and then asks AdsManager to
 * apply the launch rule. Launch and return requests both go through ShowAOA, which waits a limited
 * time for a load and leaves the final checks to ShowAdIfAvailable. Closing an ad or failing to
 * open it discards it and starts the next load, and isShowingAd keeps a second ad from opening
 * over the first.
 */
#include "ads/app_open_ads_manager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ads/ads_manager.h"
#include "ads/mediation_manager.h"
#include "runtime/core/engine.h"
#include "runtime/host/platform_services.h"
#include "sdk/app_open_sdk.h"
#include "services/timer.h"

namespace boltfall {

namespace {

constexpr int kMaxRetryExponent = 4;  // retries wait at most 2^4 = 16 s

// With no mediation manager there is no video ad to wait for, so this gives false.
bool ShowingVideoAds() {
  MediationManager* mediation = MediationManager::Ins.get();
  return mediation && mediation->showingVideoAds;
}

}  // namespace

// Without a clock the time is always 0, so a pause and resume then count as 0 seconds away.
int64_t AppOpenAdsManager::Now() const {
  const auto& clock = engine().services().clock;
  return clock ? clock->UnixSeconds() : 0;
}

int64_t AppOpenAdsManager::SecondsAway() const {
  // With no departure recorded, the largest value passes the minimum time away whatever it is set
  // to.
  if (switchAppsTime == kNeverAway) return std::numeric_limits<int64_t>::max();
  const int64_t now = Now();
  // Subtracting a negative time adds to now and could overflow. With switchAppsTime at -10, a now
  // above the maximum minus 10 is capped instead. If the clock was set back, the result is
  // negative and fails a positive minimum.
  if (switchAppsTime < 0 && now > std::numeric_limits<int64_t>::max() + switchAppsTime)
    return std::numeric_limits<int64_t>::max();
  return now - switchAppsTime;
}

void AppOpenAdsManager::Setup() {
  spdlog::info("AOA Setup");
  try {
    if (!sdk) throw std::runtime_error("no app-open SDK");
    rt::Ref<AppOpenAdsManager> self = this;
    sdk->Initialize([self] {
      if (!self) return;
      spdlog::warn("AOA_Initialize()");
      // Loading starts before the launch rule runs, so the wait in ShowAOA joins a request already
      // under way.
      self->LoadAd();
      if (AdsManager* ads = AdsManager::Ins.get()) ads->ShowAOAOpenGame();
    });
  } catch (const std::exception& e) {
    spdlog::error("AppOpenAdsManager: set-up failed: {}", e.what());
  }
}

// ---- Return rule

void AppOpenAdsManager::OnApplicationPause(bool paused) {
  if (isDuplicate_) return;
  AdsManager* ads = AdsManager::Ins.get();
  if (paused) {
    spdlog::warn("AOA_Back ra ngoài");
    switchAppsTime = Now();
    return;
  }
  const int64_t away = SecondsAway();
  const bool switchApps = ads && ads->AOA_SwitchApps;
  const int64_t minAway = ads ? ads->AOA_SwitchApps_Seconds : 0;
  spdlog::info("AOA_Khi vào lại game");
  spdlog::info("{} {} {} {}", !ShowingVideoAds(), switchApps, away, minAway);
  const int level = PlayerLevel();
  // isShowingAd is tested because closing a full-screen ad may itself bring the app back to the
  // foreground.
  if (!ShowingVideoAds() && switchApps && !isShowingAd && away >= minAway && level >= kMinReturnAdLevel &&
      level != kNoReturnAdLevel) {
    spdlog::info("AOAA SHOW SWITCH APPPPPPPPPPPPPP");
    ShowAOA();
  }
  // Must come after the test above: clearing the flag first would let an app-open ad follow
  // straight after the rewarded one.
  if (MediationManager* mediation = MediationManager::Ins.get(); mediation && mediation->showingVideoAds) {
    // Coming back from a rewarded ad ends the rewarded-ad state without an app-open ad.
    mediation->showingVideoAds = false;
    spdlog::warn("AOA_Vừa xem Ads xong");
  }
}

// ---- Showing

void AppOpenAdsManager::ShowAOA() {
  spdlog::info("Bắt đầu Show AOA");
  if (AdsManager* ads = AdsManager::Ins.get(); ads && ads->isMkt) {
    spdlog::info("Không có AOA");
    return;
  }
  spdlog::info("Có AOA");
  // A new request replaces a waiting one, so the wait starts again and only one routine can show
  // the ad.
  if (i_ShowAOA) StopRoutine(i_ShowAOA);
  i_ShowAOA = StartRoutine(WaitThenShow());
}

// Stops the waiting routine and also sets the flag that WaitThenShow reads before showing. An ad
// already on screen is not affected.
void AppOpenAdsManager::DropShowAOA() {
  if (i_ShowAOA) StopRoutine(i_ShowAOA);
  i_ShowAOA = {};
  dropAOA = true;
}

rt::Routine AppOpenAdsManager::WaitThenShow() {
  spdlog::warn("Waiting aoa loaded");
  LoadAd();
  // Clears a drop left from an earlier request, which would otherwise cancel this one.
  dropAOA = false;
  // Shared with the timer, which may fire after this routine has ended or been stopped.
  auto waiting = std::make_shared<bool>(false);
  // With 5 seconds, an ad that loads after 2 is tried at once. If none has loaded after 5, the
  // routine still goes on, and ShowAdIfAvailable finds nothing to show.
  const float wait = AdsManager::Ins ? AdsManager::Ins->AOAWaitTime : 0;
  Timer::Schedule(*this, wait, [waiting] { *waiting = true; });
  while (!*waiting && !IsAdAvailable()) co_await rt::NextFrame();
  // Cleared before showing, so that a later ShowAOA does not try to stop a routine that has
  // finished waiting.
  i_ShowAOA = {};
  spdlog::info("check drop aoa: {}", dropAOA);
  if (!dropAOA) ShowAdIfAvailable();
}

void AppOpenAdsManager::ShowAdIfAvailable() {
  spdlog::warn("AOA_ ShowAdIfAvailable()");
  AdsManager* ads = AdsManager::Ins.get();
  const bool videoAds = ShowingVideoAds();
  spdlog::info("AOA_Thoi gian_{}_{}_{}_{}_{}", !IsAdAvailable(), isShowingAd, ads ? ads->_timeWatchAds : 0.f,
               ads ? ads->_timeWatchAdsInter : 0.f, videoAds);
  // Stricter than the interstitial test: both clocks must have passed, and wins or losses cannot
  // stand in for the second. With both limits at 15, clocks of 20 and 10 seconds block the ad.
  // Without an AdsManager none shows.
  const bool clocksAllow =
      ads && ads->_timeWatchAds >= ads->timeWatchAds && ads->_timeWatchAdsInter >= ads->timeWatchAdsInter;
  if (!IsAdAvailable() || isShowingAd || !clocksAllow || videoAds) {
    spdlog::warn("AOA_Loi thoi gian capping");
    return;
  }
  rt::AppOpenAd& shown = *ad;
  rt::Ref<AppOpenAdsManager> self = this;
  // The handlers are attached before Show, so that no event of this ad is missed.
  shown.OnAdPaid = [](int64_t value, const std::string& currency) {
    spdlog::info("App open ad paid {} {}.", value, currency);
  };
  shown.OnAdImpressionRecorded = [] { spdlog::info("App open ad recorded an impression."); };
  shown.OnAdClicked = [] { spdlog::info("App open ad was clicked."); };
  shown.OnAdFullScreenContentOpened = [self] {
    spdlog::info("App open ad full screen content opened.");
    if (!self) return;
    self->isShowingAd = true;
    AdsManager::UnlockLiveControl();
  };
  shown.OnAdFullScreenContentClosed = [self] {
    spdlog::info("App open ad full screen content closed.");
    if (!self) return;
    // The ad must be dropped before LoadAd, which returns at once while one is available.
    self->ad = nullptr;
    self->LoadAd();
    // The flag outlasts the ad by a short time, so a resume event caused by closing it does not
    // open another.
    Timer::Schedule(*self, kShowingAfterCloseSeconds, [self] {
      if (self) self->isShowingAd = false;
    });
    AdsManager::UnlockLiveControl();
  };
  shown.OnAdFullScreenContentFailed = [self](const rt::AdError& error) {
    spdlog::error("App open ad failed to open full screen content with error : {}", error.ToString());
    if (!self) return;
    self->ad = nullptr;
    self->LoadAd();
    self->isShowingAd = false;
    // Counts the time away from now, so a resume event right after the failure falls short of the
    // minimum.
    self->switchAppsTime = self->Now();
    AdsManager::UnlockLiveControl();
  };
  spdlog::warn("AOA_ ShowAdIfAvailable() thanh cong");
  AdsManager::UnlockLiveControl();
  // Set before Show, without waiting for the opened event, so a second call in between is refused.
  // The catch block takes it back if Show throws.
  isShowingAd = true;
  try {
    ad->Show();
  } catch (const std::exception& e) {
    spdlog::error("AppOpenAdsManager: show: {}", e.what());
    ad = nullptr;
    isShowingAd = false;
  }
}

// ---- Loading

void AppOpenAdsManager::LoadAd() {
  spdlog::warn("Check AoA loaded: {} {}", IsAdAvailable(), _isLoading);
  // Makes LoadAd harmless to call from several places: there is at most one request under way and
  // one ad in store.
  if (IsAdAvailable() || _isLoading) return;
  try {
    if (!sdk) throw std::runtime_error("no app-open SDK");
    // Set before the request, so that a callback arriving during the call can clear it for good.
    _isLoading = true;
    spdlog::warn("AOA_LoadAd()");
    rt::Ref<AppOpenAdsManager> self = this;
    sdk->LoadAppOpenAd(AD_UNIT_ID, rt::ScreenOrientation::Portrait, rt::AdRequest{},
                       [self](std::shared_ptr<rt::AppOpenAd> loaded, std::optional<rt::AdError> error) {
                         if (!self) return;
                         spdlog::info("Bắt đầu tải AOA");
                         self->_isLoading = false;
                         if (error || !loaded) {
                           const std::string text = error ? error->ToString() : "no ad";
                           spdlog::warn("loi: {}", text);
                           spdlog::info("Failed to load the ad. (reason: {})", text);
                           // Failures in a row wait 2, 4, 8, 16 and then 16 seconds each; a
                           // successful load sets the count back to 0.
                           ++self->_timeLoad;
                           const float delay =
                               std::pow(2.f, static_cast<float>(std::min(kMaxRetryExponent, self->_timeLoad)));
                           self->StartRoutine(self->LoadAfter(delay));
                           return;
                         }
                         self->ad = std::move(loaded);
                         self->_timeLoad = 0;
                         spdlog::warn("AOA_ Load AOA thanh cong");
                       });
  } catch (const std::exception& e) {
    // Left true, the flag would block all later loads. No retry is scheduled on this path.
    _isLoading = false;
    spdlog::error("AppOpenAdsManager: load: {}", e.what());
  }
}

rt::Routine AppOpenAdsManager::LoadAfter(float seconds) {
  co_await rt::WaitSecondsRealtime(seconds);
  // If another caller has loaded an ad during the wait, the guard in LoadAd makes this retry do
  // nothing.
  LoadAd();
}

// ---- The second SDK's banner

void AppOpenAdsManager::LoadBannerAd() {
  try {
    if (!sdk) throw std::runtime_error("no app-open SDK");
    // A new view replaces any earlier one. Until this has succeeded once, ShowBannerAd and
    // HideBannerAd do nothing.
    bannerView = sdk->CreateBanner(BANNER_AD_UNIT_ID);
    bannerView->LoadAd(rt::AdRequest{}.AddExtra("collapsible", "bottom"));
  } catch (const std::exception& e) {
    spdlog::error("AppOpenAdsManager: banner: {}", e.what());
  }
}

void AppOpenAdsManager::ShowBannerAd() {
  if (bannerView) bannerView->Show();
}

void AppOpenAdsManager::HideBannerAd() {
  if (bannerView) bannerView->Hide();
}

}  // namespace boltfall
