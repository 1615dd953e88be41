// Our second ad SDK over the simulated ad network: app-open ads (full-screen ads shown when the
// app comes to the front) and a bottom banner. Like the mediation SDK it answers later, on the
// main thread, from its own Update: initialisation, loads (with fill, latency and errors) and the
// callbacks of a shown ad. A loaded app-open ad is an object of its own that is shown once.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/component.h"
#include "runtime/core/ref.h"
#include "sdk/ad_network.h"

namespace rt {

class AppOpenAdSdk;
class FullScreenAdView;

// A load request: optional text extras ("collapsible" = "bottom").
struct AdRequest {
  std::vector<std::pair<std::string, std::string>> extras;
  AdRequest& AddExtra(std::string key, std::string value) {
    extras.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  const std::string* Extra(const std::string& key) const;
};

enum class ScreenOrientation { Portrait, Landscape };

// One loaded app-open ad. Handlers run on the main thread; any may be empty.
class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
 public:
  std::function<void(int64_t valueMicros, const std::string& currencyCode)> OnAdPaid;  // micros of the currency
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;

  // Shows the ad over everything; an ad is shown at most once (a second show fails to open).
  void Show();
  const std::string& adUnitId() const { return adUnitId_; }
  bool used() const { return used_; }

 private:
  friend class AppOpenAdSdk;
  Ref<AppOpenAdSdk> sdk_;
  std::string adUnitId_;
  double revenue_ = 0;  // US dollars
  bool used_ = false;
};

// The second SDK's banner: created at the bottom of the screen, loaded with a request, shown and
// hidden. A request with "collapsible" is drawn as a collapsible strip.
class AppOpenBannerView : public std::enable_shared_from_this<AppOpenBannerView> {
 public:
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
  bool loaded() const { return loaded_; }
  bool shown() const;
  std::function<void()> OnBannerAdLoaded;
  std::function<void(const AdError&)> OnBannerAdLoadFailed;

 private:
  friend class AppOpenAdSdk;
  Ref<AppOpenAdSdk> sdk_;
  std::string adUnitId_;
  bool loaded_ = false, loading_ = false, wantShown_ = false, collapsible_ = false;
  Ref<GameObject> view_;
  void Refresh();
};

class AppOpenAdSdk : public Component {
 public:
  using LoadDone = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;

  // Starts initialisation; onReady runs once, about initLatency seconds later.
  void Initialize(std::function<void()> onReady);
  bool IsInitialized() const { return initialized_; }
  // Loads one app-open ad; done runs later with the ad, or with none and the error.
  void LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadDone done);
  // A banner of the standard size at the bottom of the screen.
  std::shared_ptr<AppOpenBannerView> CreateBanner(const std::string& adUnitId);

  // ---- State for tools and tests
  AdNetwork& network() { return *network_; }
  int loadRequests() const { return loadRequests_; }
  FullScreenAdView* showingAd() const { return showingView_.get(); }

  void Update() override;

 private:
  friend AppOpenAdSdk* CreateAppOpenAdSdk(Engine&, const AdNetworkSettings&);
  friend class AppOpenAd;
  friend class AppOpenBannerView;
  double now() const;
  bool reachable() const;
  void ShowAd(const std::shared_ptr<AppOpenAd>& ad);
  void LoadBanner(AppOpenBannerView& banner);

  std::unique_ptr<AdNetwork> network_;
  AdEventQueue events_;
  bool initializing_ = false, initialized_ = false;
  int loadRequests_ = 0;
  Ref<FullScreenAdView> showingView_;
  Ref<GameObject> bannerCanvas_, fullScreenCanvas_;
};

// A kept object "AppOpenAdSdk" with the SDK and its ad canvases.
AppOpenAdSdk* CreateAppOpenAdSdk(Engine& engine, const AdNetworkSettings& settings);

}  // namespace rt
