// Our mediation ad SDK over the simulated ad network: interstitial and rewarded units (load,
// ready state, show), a bottom banner and a medium rectangle, revenue reports and a consent flow.
// It behaves like a real one: initialisation and loads answer later, loads can go unfilled or
// fail, shows can fail to display, and every callback arrives from the SDK's own Update on the
// main thread, never inside the call that caused it. The ads are drawn over every game screen.
//
// The SDK is a component on a kept object: CreateMediationSdk makes one; callers register the
// callbacks of each ad kind by filling its callback set before loading.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/core/component.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "sdk/ad_network.h"

namespace rt {

class FullScreenAdView;

// What the SDK knows of a served ad.
struct AdInfo {
  std::string AdUnitIdentifier;
  std::string AdFormat;     // "INTER", "REWARDED", "BANNER", "MREC"
  std::string NetworkName;  // the network that served it
  std::string Placement;    // the SDK placement; the game passes none
  double Revenue = 0;       // US dollars, once paid
};

// The configuration the SDK reports when it has initialised.
struct MediationSdkConfiguration {
  std::string CountryCode;
  ConsentGeography ConsentFlowUserGeography = ConsentGeography::Unknown;
};

enum class AdViewPosition { BottomCenter, TopCenter };

class MediationSdk : public Component {
 public:
  // Handlers of one full-screen kind; any may be empty. Each gets the ad unit id.
  struct FullScreenCallbacks {
    std::function<void(const std::string&, const AdInfo&)> OnAdLoaded;
    std::function<void(const std::string&, const AdError&)> OnAdLoadFailed;
    std::function<void(const std::string&, const AdError&, const AdInfo&)> OnAdDisplayFailed;
    std::function<void(const std::string&, const AdInfo&)> OnAdDisplayed;
    std::function<void(const std::string&, const AdInfo&)> OnAdClicked;
    std::function<void(const std::string&, const AdInfo&)> OnAdHidden;
    std::function<void(const std::string&, const AdInfo&)> OnAdRevenuePaid;
    std::function<void(const std::string&, const AdInfo&)> OnAdReceivedReward;  // rewarded only
  };
  // Handlers of a banner or medium rectangle.
  struct ViewCallbacks {
    std::function<void(const std::string&, const AdInfo&)> OnAdLoaded;
    std::function<void(const std::string&, const AdError&)> OnAdLoadFailed;
    std::function<void(const std::string&, const AdInfo&)> OnAdClicked;
    std::function<void(const std::string&, const AdInfo&)> OnAdRevenuePaid;
    std::function<void(const std::string&, const AdInfo&)> OnAdExpanded;   // the ad opened its page
    std::function<void(const std::string&, const AdInfo&)> OnAdCollapsed;  // the page was closed
  };

  FullScreenCallbacks Interstitial, Rewarded;
  ViewCallbacks Banner, Mrec;

  // Seconds between a banner or MREC load failure and the SDK's own next try.
  static constexpr float kViewRetrySeconds = 10;

  // ---- Set-up
  void SetUserId(std::string userId) { userId_ = std::move(userId); }
  void SetSdkKey(std::string sdkKey) { sdkKey_ = std::move(sdkKey); }
  // Starts initialisation; onInitialized runs once, about initLatency seconds later. Without an
  // SDK key nothing starts (logged as an error).
  void InitializeSdk(std::function<void(const MediationSdkConfiguration&)> onInitialized);
  bool IsInitialized() const { return initialized_; }
  const MediationSdkConfiguration& configuration() const { return configuration_; }
  const std::string& userId() const { return userId_; }

  // ---- Interstitial and rewarded units
  void LoadInterstitial(const std::string& adUnitId) { Load(adUnitId, false); }
  bool IsInterstitialReady(const std::string& adUnitId) const { return IsReady(adUnitId, false); }
  void ShowInterstitial(const std::string& adUnitId) { Show(adUnitId, false); }
  void LoadRewardedAd(const std::string& adUnitId) { Load(adUnitId, true); }
  bool IsRewardedAdReady(const std::string& adUnitId) const { return IsReady(adUnitId, true); }
  void ShowRewardedAd(const std::string& adUnitId) { Show(adUnitId, true); }

  // ---- Banner and medium rectangle: created once, loaded at once, shown and hidden on request.
  void CreateBanner(const std::string& adUnitId, AdViewPosition position) { CreateView(adUnitId, position, false); }
  void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
  void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
  void ShowBanner(const std::string& adUnitId) { SetViewShown(adUnitId, false, true); }
  void HideBanner(const std::string& adUnitId) { SetViewShown(adUnitId, false, false); }
  void CreateMRec(const std::string& adUnitId, AdViewPosition position) { CreateView(adUnitId, position, true); }
  void ShowMRec(const std::string& adUnitId) { SetViewShown(adUnitId, true, true); }
  void HideMRec(const std::string& adUnitId) { SetViewShown(adUnitId, true, false); }

  // ---- Consent
  PrivacyOptionsStatus privacyOptionsRequirementStatus() const { return network_->settings().privacyOptions; }
  // Shows the consent dialog to a player who already uses the app; done runs once after the
  // choice with no error, or with an error when the flow cannot be shown (offline, outside the
  // regions that need it, before initialisation).
  void ShowConsentFlowForExistingUser(std::function<void(std::optional<AdError>)> done);
  // The last consent choice: none until the dialog has been answered.
  std::optional<bool> hasUserConsent() const { return consent_; }

  // ---- State for tools and tests
  AdNetwork& network() { return *network_; }
  int loadRequests(const std::string& adUnitId) const;
  // The full-screen ad on screen, or null.
  FullScreenAdView* showingAd() const;
  // The shown banner or MREC object, or null.
  GameObject* shownView(const std::string& adUnitId) const;
  GameObject* consentDialog() const { return consentDialog_.get(); }

  void Update() override;

 private:
  friend MediationSdk* CreateMediationSdk(Engine&, const AdNetworkSettings&);
  enum class UnitState { Idle, Loading, Ready, Showing };
  struct FullScreenUnit {
    UnitState state = UnitState::Idle;
    bool rewarded = false;
    AdInfo info;
    int loadRequests = 0;
  };
  struct ViewUnit {
    bool mrec = false;
    AdViewPosition position = AdViewPosition::BottomCenter;
    bool loaded = false, loading = false, wantShown = false;
    Color background = Color(0, 0, 0, 1);
    std::map<std::string, std::string> extras;
    AdInfo info;
    int loadRequests = 0;
    Ref<GameObject> view;
  };

  double now() const;
  bool reachable() const;
  FullScreenCallbacks& CallbacksOf(bool rewarded) { return rewarded ? Rewarded : Interstitial; }
  void Load(const std::string& adUnitId, bool rewarded);
  bool IsReady(const std::string& adUnitId, bool rewarded) const;
  void Show(const std::string& adUnitId, bool rewarded);
  void OnFullScreenClosed(const std::string& adUnitId);
  void CreateView(const std::string& adUnitId, AdViewPosition position, bool mrec);
  void LoadView(const std::string& adUnitId);
  void SetViewShown(const std::string& adUnitId, bool mrec, bool shown);
  // Puts the view on screen when it is wanted and loaded, and takes it off otherwise; rebuild
  // redraws a shown one. Each appearance counts as one paid impression.
  void RefreshView(const std::string& adUnitId, bool rebuild = false);
  void OpenViewPage(const std::string& adUnitId);

  std::unique_ptr<AdNetwork> network_;
  AdEventQueue events_;
  std::string userId_, sdkKey_;
  bool initializing_ = false, initialized_ = false;
  MediationSdkConfiguration configuration_;
  std::map<std::string, FullScreenUnit> units_;
  std::map<std::string, ViewUnit> views_;
  std::string showingUnit_;
  Ref<FullScreenAdView> showingView_;
  Ref<GameObject> bannerCanvas_, fullScreenCanvas_, dialogCanvas_, consentDialog_, viewPage_;
  std::optional<bool> consent_;
};

// A kept object "MediationSdk" with the SDK and its ad canvases.
MediationSdk* CreateMediationSdk(Engine& engine, const AdNetworkSettings& settings);

}  // namespace rt
