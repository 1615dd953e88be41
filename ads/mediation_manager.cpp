/*
 * Runs interstitial, rewarded, banner and MREC ads through the mediation SDK and reports their
 * results. Setup starts the SDK, whose ready callback registers the handlers, requests the first
 * full-screen ads and then lets AdsManager start. A show request parks its actions in members, and
 * the SDK handlers or an early exit later take them out through FinishInter or EndReward, which
 * empty the slot before running anything. Failed loads come back through LoadAfter, while a closed
 * or undisplayable ad triggers the next load directly. Sdk() throws when no SDK is set, so the
 * public entry points catch exceptions and log them.
 */
#include "ads/mediation_manager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ads/ads_manager.h"
#include "analytics/ad_impression_report.h"
#include "analytics/analytics_manager.h"
#include "analytics/attribution_event_register.h"
#include "runtime/core/engine.h"
#include "runtime/host/platform_services.h"
#include "sdk/attribution_sdk.h"
#include "sdk/mediation_sdk.h"
#include "sdk/sdk_services.h"

namespace boltfall {

namespace {

constexpr int kMaxLoadRetryExponent = 4;       // retries wait at most 2^4 = 16 s
constexpr int kAttributionMediationCode = 2;  // the attribution SDK's codes of the two reports
constexpr int kAttributionMediationCodeAlt = 3;

// Wraps an action that may be empty so that "pending" can be told from "no action given".
MediationManager::Action Pending(MediationManager::Action action) {
  // The returned lambda is itself never empty, so interPending() and rewardPending() read true
  // even if the caller passed no action. The inner test then makes running it harmless.
  return [action = std::move(action)] {
    if (action) action();
  };
}

// May be null, so callers test the result before use. UnlockLiveControl is static and is called
// without this test.
AdsManager* Ads() { return AdsManager::Ins.get(); }
AnalyticsManager* Analytics() { return AnalyticsManager::Ins.get(); }

}  // namespace

// The clamp bounds both ends: attempt 1 gives 2 s, attempt 3 gives 8 s, attempt 7 is cut to 4 and
// gives 16 s, and zero or a negative count gives 1 s.
float MediationManager::RetryDelaySeconds(int attempt) {
  return std::pow(2.f, static_cast<float>(std::clamp(attempt, 0, kMaxLoadRetryExponent)));
}

// Turns a missing SDK into an exception, so that one catch block in each caller covers both this
// case and errors thrown by the SDK. Call it inside a try block or from a method whose caller has
// one.
rt::MediationSdk& MediationManager::Sdk() const {
  rt::MediationSdk* s = sdk.get();
  if (!s) throw std::runtime_error("no mediation SDK");
  return *s;
}

// A platform without a network service counts as online, so loads are still attempted there.
bool MediationManager::Online() const {
  const auto& network = engine().services().network;
  return !network || network->IsReachable();
}

// ---- Initialisation

void MediationManager::Setup() {
  try {
    rt::MediationSdk& s = Sdk();
    std::string userId;
    if (auto* attribution = engine().system<rt::SdkServices>().attribution.get()) userId = attribution->DeviceId();
    else spdlog::warn("MediationManager: no attribution SDK; the mediation user id stays empty");
    // The user id and key are handed over before InitializeSdk. With no attribution SDK the id is
    // an empty string and initialisation goes on.
    s.SetUserId(userId);
    s.SetSdkKey(MediationSdkKey);
    rt::Ref<MediationManager> self = this;
    s.InitializeSdk([self](const rt::MediationSdkConfiguration&) {
      if (self) self->OnSdkInitialized();
    });
  } catch (const std::exception& e) {
    spdlog::error("MediationManager: set-up failed: {}", e.what());
  }
}

// The four set-ups share one try block: if one throws, those after it are skipped. AdsManager is
// started in either case, so the game's ad flow does not hang on a failed set-up.
void MediationManager::OnSdkInitialized() {
  spdlog::info("Mediation SDK initialised");
  try {
    SetupInterstitial();
    SetupRewarded();
    SetupBanner();
    SetupMrec();
  } catch (const std::exception& e) {
    spdlog::error("MediationManager: ad set-up failed: {}", e.what());
  }
  if (AdsManager* ads = Ads()) {
    // Set before StartAds, so code run by that call already sees the set-up as done.
    ads->_isAdsSetupDone = true;
    ads->StartAds();
  }
}

void MediationManager::SetupInterstitial() {
  // A reference, not a copy: the assignments below must land in the SDK's own callback table.
  rt::MediationSdk::FullScreenCallbacks& cb = Sdk().Interstitial;
  rt::Ref<MediationManager> self = this;
  cb.OnAdLoaded = [self](const std::string&, const rt::AdInfo&) {
    if (!self) return;
    // A success ends the run of failures, so the next failed load waits 2 s again instead of
    // carrying on from the old delay.
    self->interstitialRetryAttempt = 0;
    spdlog::info("Interstitial loaded");
    if (AnalyticsManager* a = Analytics()) a->ads_inter_load();
    AttributionEventRegister::af_inters_api_called();
  };
  cb.OnAdLoadFailed = [self](const std::string&, const rt::AdError& error) {
    if (!self) return;
    // Counted before the delay is computed: the first failure makes this 1 and waits 2 s, the
    // second makes it 2 and waits 4 s. A failed load does not complete a pending request; the show
    // path and the display callbacks do that.
    ++self->interstitialRetryAttempt;
    self->StartRoutine(self->LoadAfter(RetryDelaySeconds(self->interstitialRetryAttempt), false));
    spdlog::info("Interstitial failed to load with error code: {}", error.ToString());
    AdsManager::UnlockLiveControl();
    if (AnalyticsManager* a = Analytics()) a->ads_inter_fail("Load Fail: " + error.ToString());
    self->ResetInterPlacement();
  };
  cb.OnAdDisplayed = [self](const std::string&, const rt::AdInfo&) {
    if (!self) return;
    self->interstitialRetryAttempt = 0;
    spdlog::info("Interstitial Displayed");
    AdsManager::UnlockLiveControl();
    // The placement reported here is the one stored by SetInterPlacement. The argument of
    // ShowInterstitial is used for logging only.
    if (AnalyticsManager* a = Analytics()) a->ads_inter_show(self->interPlacement);
    AttributionEventRegister::af_inters_displayed();
  };
  cb.OnAdClicked = [self](const std::string&, const rt::AdInfo&) {
    if (!self) return;
    self->interstitialRetryAttempt = 0;
    try {
      if (AnalyticsManager* a = Analytics()) {
        a->ads_inter_click(self->interPlacement);
        AttributionEventRegister::af_inters_ad_eligible();
      }
    } catch (const std::exception&) {
      // A failed click report must not disturb the ad.
    }
  };
  cb.OnAdDisplayFailed = [self](const std::string&, const rt::AdError& error, const rt::AdInfo&) {
    if (!self) return;
    // The ad could not be shown, so a replacement is requested and the waiting caller is completed
    // just as if the ad had closed. Without FinishInter here, interPending() would stay true and
    // later requests would be answered without an ad.
    self->LoadInterstitial();
    self->FinishInter();
    spdlog::info("Interstitial failed to display with error code: {}", error.ToString());
    AdsManager::UnlockLiveControl();
    if (AnalyticsManager* a = Analytics()) a->ads_inter_fail("Display Fail: " + error.ToString());
  };
  cb.OnAdHidden = [self](const std::string&, const rt::AdInfo&) {
    if (!self) return;
    AdsManager::UnlockLiveControl();
    // The capping state is reset before the caller's action runs, so an interstitial requested
    // from within that action is judged against the new state.
    if (AdsManager* ads = Ads()) ads->ResetCondition();
    self->LoadInterstitial();
    self->FinishInter();
    spdlog::info("Interstitial dismissed");
    self->ResetInterPlacement();
  };
  cb.OnAdRevenuePaid = [self](const std::string&, const rt::AdInfo& info) {
    if (!self) return;
    self->ReportImpression(info);
    self->ReportAttributionRevenue(info);
  };
  // Last, so that the result of this first load finds its handlers in place.
  LoadInterstitial();
}

void MediationManager::SetupRewarded() {
  rt::MediationSdk::FullScreenCallbacks& cb = Sdk().Rewarded;
  rt::Ref<MediationManager> self = this;
  cb.OnAdLoaded = [self](const std::string&, const rt::AdInfo&) {
    if (!self) return;
    spdlog::info("Rewarded ad loaded");
    self->rewardedRetryAttempt = 0;
    AttributionEventRegister::af_rewarded_api_called();
  };
  cb.OnAdLoadFailed = [self](const std::string&, const rt::AdError& error) {
    if (!self) return;
    ++self->rewardedRetryAttempt;
    self->StartRoutine(self->LoadAfter(RetryDelaySeconds(self->rewardedRetryAttempt), true));
    spdlog::info("Rewarded ad failed to load with error code: {}", error.ToString());
    AdsManager::UnlockLiveControl();
    if (AnalyticsManager* a = Analytics()) a->ads_reward_fail(self->_rewardPlacement, "Load Fail: " + error.ToString());
  };
  cb.OnAdDisplayFailed = [self](const std::string&, const rt::AdError& error, const rt::AdInfo&) {
    if (!self) return;
    self->LoadRewardedAd();
    // A rewarded ad that cannot be displayed earns nothing, so the fail action runs.
    self->EndReward(false);
    self->showingVideoAds = false;
    spdlog::info("Rewarded ad failed to display with error code: {}", error.ToString());
    AdsManager::UnlockLiveControl();
    if (AnalyticsManager* a = Analytics())
      a->ads_reward_fail(self->_rewardPlacement, "Display Fail: " + error.ToString());
  };
  cb.OnAdDisplayed = [self](const std::string&, const rt::AdInfo&) {
    if (!self) return;
    // Clears the flag as the ad appears, so that a reward can only come from the ad now on screen.
    self->recieveReward = false;
    spdlog::info("Rewarded ad displayed");
    AdsManager::UnlockLiveControl();
    if (AnalyticsManager* a = Analytics()) a->ads_reward_show(self->_rewardPlacement);
    AttributionEventRegister::af_rewarded_displayed();
  };
  cb.OnAdClicked = [](const std::string&, const rt::AdInfo&) { spdlog::info("Rewarded ad clicked"); };
  cb.OnAdReceivedReward = [self](const std::string&, const rt::AdInfo&) {
    if (!self) return;
    // Only remembers the reward. OnAdHidden reads the flag and picks the action, so an ad closed
    // without this callback ends in the fail action.
    self->recieveReward = true;
    spdlog::info("Rewarded ad received reward");
    AdsManager::UnlockLiveControl();
    if (AnalyticsManager* a = Analytics()) a->ads_reward_complete(self->_rewardPlacement);
    AttributionEventRegister::af_rewarded_ad_completed();
  };
  cb.OnAdHidden = [self](const std::string&, const rt::AdInfo&) {
    if (!self) return;
    AdsManager::UnlockLiveControl();
    self->LoadRewardedAd();
    // The reward is granted only now that the ad has closed, never when it is reported.
    const bool earned = self->recieveReward;
    // Copied to a local and cleared before EndReward, since the action run there may request
    // another rewarded ad, which uses the same flag.
    self->recieveReward = false;
    if (AdsManager* ads = Ads()) {
      ads->_timeWatchAds = 0;
      ads->ResetCondition();
    }
    self->showingVideoAds = false;
    // Runs after the flags and the capping state are settled, so the caller's action meets a
    // finished ad and may start a new request.
    self->EndReward(earned);
    spdlog::info("Rewarded ad dismissed");
  };
  cb.OnAdRevenuePaid = [self](const std::string&, const rt::AdInfo& info) {
    if (!self) return;
    // Rewarded revenue goes out three ways: this record with its fixed format name, the impression
    // report and the attribution report. Interstitials and banners use the last two, MREC only the
    // record.
    self->ReportRevenueRecord(info, "video_reward");
    self->ReportImpression(info);
    self->ReportAttributionRevenue(info);
    spdlog::info("Rewarded ad revenue paid");
  };
  LoadRewardedAd();
}

void MediationManager::SetupBanner() {
  rt::MediationSdk& s = Sdk();
  s.CreateBanner(BannerUnit(), rt::AdViewPosition::BottomCenter);
  s.SetBannerExtraParameter(BannerUnit(), "adaptive_banner", "true");
  // Opaque black: the last component is alpha.
  s.SetBannerBackgroundColor(BannerUnit(), rt::Color(0, 0, 0, 1));
  rt::Ref<MediationManager> self = this;
  s.Banner.OnAdRevenuePaid = [self](const std::string&, const rt::AdInfo& info) {
    if (!self) return;
    self->ReportImpression(info);
    self->ReportAttributionRevenue(info);
  };
}

void MediationManager::SetupMrec() {
  rt::MediationSdk& s = Sdk();
  rt::Ref<MediationManager> self = this;
  // This handler and the next two use only static accessors, so they capture nothing. The revenue
  // handler calls a member and therefore holds and tests self.
  s.Mrec.OnAdLoaded = [](const std::string&, const rt::AdInfo&) {
    if (AnalyticsManager* a = Analytics()) a->ads_mrec_load();
    AttributionEventRegister::af_mrec_api_called();
  };
  s.Mrec.OnAdLoadFailed = [](const std::string&, const rt::AdError& error) {
    if (AnalyticsManager* a = Analytics()) a->ads_mrec_fail("Load Fail: " + error.ToString());
  };
  s.Mrec.OnAdExpanded = [](const std::string&, const rt::AdInfo&) {
    if (AnalyticsManager* a = Analytics()) a->ads_mrec_show();
    AttributionEventRegister::af_mrec_displayed();
  };
  s.Mrec.OnAdRevenuePaid = [self](const std::string&, const rt::AdInfo& info) {
    if (self) self->ReportRevenueRecord(info, "Mrec");
  };
  s.CreateMRec(mrecAdUnitId, rt::AdViewPosition::BottomCenter);
}

// ---- Loading

void MediationManager::LoadInterstitial() {
  try {
    // Skipped when an ad is already ready, so callers may ask freely. When offline nothing is
    // requested, and thus no load callback follows from this call.
    if (Online() && !IsLoadInterstitial()) Sdk().LoadInterstitial(InterUnit());
  } catch (const std::exception& e) {
    spdlog::error("MediationManager: interstitial load: {}", e.what());
  }
}

void MediationManager::LoadRewardedAd() {
  try {
    if (Online() && !isRewardedVideoAvailable()) Sdk().LoadRewardedAd(RewardUnit());
  } catch (const std::exception& e) {
    spdlog::error("MediationManager: rewarded load: {}", e.what());
  }
}

// Tells whether an ad is ready to show, not whether a load is in progress. False without an SDK,
// so it can be called outside a try block.
bool MediationManager::IsLoadInterstitial() const { return sdk && sdk->IsInterstitialReady(InterUnit()); }

bool MediationManager::isRewardedVideoAvailable() const { return sdk && sdk->IsRewardedAdReady(RewardUnit()); }

// Waits in real time, so the delay does not depend on the game's time scale. Conditions are tested
// again after the wait by the load method: if an ad has become ready meanwhile, nothing is
// requested.
rt::Routine MediationManager::LoadAfter(float seconds, bool rewarded) {
  co_await rt::WaitSecondsRealtime(seconds);
  if (rewarded) LoadRewardedAd();
  else LoadInterstitial();
}

// ---- Interstitial

void MediationManager::ShowInterstitial(const std::string& placement, Action OnFinish) {
  if (interPending()) {
    spdlog::warn("call inter: {} while another interstitial is pending; completed at once", placement);
    if (OnFinish) OnFinish();
    return;
  }
  // Stored before the capping test, so every exit below can complete the request through
  // FinishInter. On the path that shows an ad it stays stored until OnAdHidden or
  // OnAdDisplayFailed.
  OnInter_Finish = Pending(std::move(OnFinish));
  spdlog::warn("call inter: {}", placement);
  try {
    AdsManager* ads = Ads();
    // An interstitial that is not due counts as completed, not failed: the caller's flow simply
    // goes on without an ad.
    if (!ads || !ads->IsInterstitialDue()) {
      FinishInter();
      return;
    }
    StartRoutine(ShowInterstitialNextFrame());
  } catch (const std::exception& e) {
    spdlog::warn("Lỗi Inter: {}", e.what());
    FinishInter();
  }
}

// Readiness is tested after the wait, at the moment of showing. If no ad is ready, a load is
// started for a later request and this one completes at once rather than waiting for it.
rt::Routine MediationManager::ShowInterstitialNextFrame() {
  co_await rt::WaitSecondsRealtime(0);
  try {
    const bool ready = IsLoadInterstitial();
    spdlog::info("ads ready inter _{}", ready);
    if (ready) {
      spdlog::info("show inter");
      AdsManager* ads = Ads();
      // Input is blocked before the SDK call; the display, failure and close callbacks release it
      // through UnlockLiveControl.
      if (ads) ads->BlockControl();
      Sdk().ShowInterstitial(InterUnit());
      if (ads) {
        ads->ResetCondition();
        ads->isGift = true;
      }
    } else {
      spdlog::warn("Lỗi chưa load đc Inter");
      LoadInterstitial();
      FinishInter();
    }
  } catch (const std::exception& e) {
    spdlog::warn("Lỗi Inter: {}", e.what());
    FinishInter();
  }
}

void MediationManager::FinishInter() {
  // Taken out and cleared before it runs, because the action may call ShowInterstitial again. With
  // the slot still full, that new request would be treated as overlapping. The explicit nullptr is
  // needed since a moved-from std::function has an unspecified state.
  Action finish = std::move(OnInter_Finish);
  OnInter_Finish = nullptr;
  if (finish) finish();
}

// ---- Rewarded

void MediationManager::ShowRewardedAd(const std::string& placement, Action OnFinish, Action OnFail) {
  spdlog::info("Call reward");
  AttributionEventRegister::af_rewarded_ad_eligible();
  if (rewardPending()) {
    spdlog::warn("Rewarded ad \"{}\" asked while another is on screen; it fails at once", placement);
    AdsManager::UnlockLiveControl();
    if (OnFail) OnFail();
    return;
  }
  // Assigned only after the overlap test, so a rejected request cannot change the placement under
  // which the running ad is reported.
  _rewardPlacement = placement;
  OnRewardAds_Finish = Pending(std::move(OnFinish));
  OnRewardAds_Fail = Pending(std::move(OnFail));
  recieveReward = false;
  try {
    if (isRewardedVideoAvailable()) {
      AdsManager* ads = Ads();
      if (ads) ads->BlockControl();
      // Set before the SDK call so that it already holds if a callback arrives during that call;
      // the catch block takes it back if the call throws.
      showingVideoAds = true;
      Sdk().ShowRewardedAd(RewardUnit());
      AttributionEventRegister::af_rewarded_displayed();
      if (AnalyticsManager* a = Analytics()) a->ads_reward_click(placement);
      if (ads) {
        ads->_timeWatchAds = 0;
        ads->ResetCondition();
      }
    } else {
      AdsManager::UnlockLiveControl();
      spdlog::warn("Lỗi chưa load đc Video Ads");
      LoadRewardedAd();
      EndReward(false);
    }
  } catch (const std::exception& e) {
    spdlog::warn("Lỗi VideoAds: {}", e.what());
    showingVideoAds = false;
    EndReward(false);
  }
}

void MediationManager::EndReward(bool earned) {
  // At most one of the two actions runs, and both slots are emptied first. A second call for the
  // same request therefore does nothing, and the action may itself start a new rewarded request.
  Action run = earned ? std::move(OnRewardAds_Finish) : std::move(OnRewardAds_Fail);
  OnRewardAds_Finish = nullptr;
  OnRewardAds_Fail = nullptr;
  if (run) run();
}

// ---- Banner, MREC, consent

void MediationManager::ShowBanner() {
  // With isMkt set, the banner is never asked for. Without an AdsManager it is shown.
  if (AdsManager* ads = Ads(); ads && ads->isMkt) {
    spdlog::info("Noads");
    return;
  }
  try {
    Sdk().ShowBanner(BannerUnit());
  } catch (const std::exception& e) {
    spdlog::error("MediationManager: show banner: {}", e.what());
  }
}

void MediationManager::HideBanner() {
  try {
    Sdk().HideBanner(BannerUnit());
  } catch (const std::exception& e) {
    spdlog::error("MediationManager: hide banner: {}", e.what());
  }
}

void MediationManager::ShowMrec(const std::string&) {
  try {
    Sdk().ShowMRec(mrecAdUnitId);
    if (AnalyticsManager* a = Analytics()) a->ads_mrec_click();
    AttributionEventRegister::af_mrec_ad_eligible();
  } catch (const std::exception& e) {
    spdlog::error("MediationManager: show MREC: {}", e.what());
  }
}

void MediationManager::HideMrec() {
  try {
    Sdk().HideMRec(mrecAdUnitId);
  } catch (const std::exception& e) {
    spdlog::error("MediationManager: hide MREC: {}", e.what());
  }
}

// Any failure, including a missing SDK, reads as "not required", so the caller then offers no
// privacy options.
bool MediationManager::IsConsentForm() {
  try {
    rt::MediationSdk& s = Sdk();
    spdlog::error("Consent geography: {}", rt::ConsentGeographyName(s.configuration().ConsentFlowUserGeography));
    spdlog::error("Privacy options: {}", rt::PrivacyOptionsStatusName(s.privacyOptionsRequirementStatus()));
    return s.privacyOptionsRequirementStatus() == rt::PrivacyOptionsStatus::Required;
  } catch (const std::exception& e) {
    spdlog::error("MediationManager: consent status: {}", e.what());
    return false;
  }
}

void MediationManager::LoadAndShowCmpFlow() {
  spdlog::error("GEO + Load And Show");
  try {
    // The callback receives an optional error; an empty one means the flow ended without an error
    // and nothing is logged.
    Sdk().ShowConsentFlowForExistingUser([](std::optional<rt::AdError> error) {
      if (error) spdlog::error("Consent flow: {}", error->ToString());
    });
  } catch (const std::exception& e) {
    spdlog::error("MediationManager: consent flow: {}", e.what());
  }
}

// ---- Revenue reports

void MediationManager::ReportImpression(const rt::AdInfo& info) {
  rt::AnalyticsSdk* analytics = engine().system<rt::SdkServices>().analytics.get();
  if (!analytics) return;
  AnalyticsManager* a = Analytics();
  ReportAdImpression(*analytics,
                     AdImpression{a ? a->adPlatform : "", info.NetworkName, info.AdUnitIdentifier, info.AdFormat,
                                  info.Revenue});
}

// Sent through AnalyticsManager, so unlike the impression report it is dropped in development
// builds. The caller supplies the format name in place of the SDK's own.
void MediationManager::ReportRevenueRecord(const rt::AdInfo& info, const char* format) {
  AnalyticsManager* a = Analytics();
  if (!a) return;
  ImpressionData data;
  data.CountryCode = sdk ? sdk->configuration().CountryCode : "";
  data.NetworkName = info.NetworkName;
  data.AdUnitIdentifier = info.AdUnitIdentifier;
  data.Placement = info.Placement;
  data.Revenue = info.Revenue;
  data.AdFormat = format;
  a->ADS_RevenuePain(data);
}

void MediationManager::ReportAttributionRevenue(const rt::AdInfo& info) {
  rt::AttributionSdk* attribution = engine().system<rt::SdkServices>().attribution.get();
  if (!attribution) return;
  const rt::AttributionValues extra = {{"custom", "foo"}, {"custom_2", "bar"}, {"af_quantity", "1"}};
  try {
    // The same revenue is logged twice under different labels and codes: a label "net" yields
    // "net" with code 2 and "net1" with code 3. Adding the two up would double the income. If the
    // first call throws, the second is not made.
    attribution->LogAdRevenue(attributionNetworkLabel, kAttributionMediationCode, "USD", info.Revenue, extra);
    attribution->LogAdRevenue(attributionNetworkLabel + "1", kAttributionMediationCodeAlt, "USD", info.Revenue, extra);
  } catch (const std::exception& e) {
    spdlog::error("Attribution revenue report: {}", e.what());
  }
}

}  // namespace boltfall
