// A running engine with both simulated ad SDKs, the three ad managers and a player record, driven
// frame by frame. The network fills every load after a fixed latency unless a test changes it.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/app_open_ads_manager.h"
#include "ads/mediation_manager.h"
#include "analytics/analytics_manager.h"
#include "analytics/analytics_settings.h"
#include "runtime/core/engine.h"
#include "runtime/host/platform_services.h"
#include "runtime/ui/ui_button.h"
#include "runtime/ui/ui_rect_transform.h"
#include "save/data_manager.h"
#include "sdk/ad_views.h"
#include "sdk/analytics_sdk.h"
#include "sdk/app_open_sdk.h"
#include "sdk/attribution_sdk.h"
#include "sdk/mediation_sdk.h"
#include "sdk/sdk_services.h"
#include "tests/sdk/event_log_lines.h"

namespace boltfall::test {

constexpr float kFrame = 1 / 60.f;

// Unix seconds that a test moves by hand.
class MovableClock : public rt::Clock {
 public:
  int64_t seconds = 1718020800;
  rt::LocalDateTime Now() const override { return {}; }
  int64_t UnixSeconds() const override { return seconds; }
};

class SwitchableNetwork : public rt::NetworkStatus {
 public:
  bool reachable = true;
  bool IsReachable() const override { return reachable; }
};

// Test unit ids in the forms the settings check.
inline constexpr const char* kInterUnit = "1111111111111111";
inline constexpr const char* kRewardUnit = "2222222222222222";
inline constexpr const char* kBannerUnit = "3333333333333333";
inline constexpr const char* kMrecUnit = "4444444444444444";

inline rt::AdNetworkSettings AlwaysFillNetwork() {
  rt::AdNetworkSettings s;
  s.fillRate = 1;
  s.loadErrorRate = 0;
  s.displayFailureRate = 0;
  s.minLoadLatency = s.maxLoadLatency = 0.5f;
  s.initLatency = 0.2f;
  return s;
}

class AdsWorld {
 public:
  AdsWorld() {
    engine.services().clock = clock;
    engine.services().network = network;
  }

  // Creates the SDKs and managers; Start (and with it the SDK set-up) runs on the next frame.
  void Install() {
    mediationSdk = rt::CreateMediationSdk(engine, networkSettings);
    appOpenSdk = rt::CreateAppOpenAdSdk(engine, networkSettings);
    rt::GameObject* go = engine.CreateObject("Managers");
    engine.BeginBuild();
    data = go->AddComponent<DataManager>();
    ads = go->AddComponent<AdsManager>();
    ads->isMkt = isMkt;
    ads->winBeforeInterTarget = 1;
    ads->loseBeforeInterTarget = 2;
    ads->interStartLevel = 2;
    ads->AOA_FirstOpen = false;
    ads->AOA_SessionStart = sessionStartAOA;
    blocker = engine.CreateObject("PanelBlockControl");
    blocker->SetActive(false);
    ads->panelBlockControl = blocker;
    mediation = go->AddComponent<MediationManager>();
    mediation->sdk = mediationSdk;
    mediation->MediationSdkKey = std::string(86, 'k');
    mediation->InterstitialAdUnitId = kInterUnit;
    mediation->RewardedAdUnitId = kRewardUnit;
    mediation->BannerAdUnitId = kBannerUnit;
    mediation->mrecAdUnitId = kMrecUnit;
    mediation->attributionNetworkLabel = "localmed";
    appOpen = go->AddComponent<AppOpenAdsManager>();
    appOpen->sdk = appOpenSdk;
    appOpen->AD_UNIT_ID = "adunit-pub-1111111111111111/2222222222";
    engine.EndBuild();
    data->dataSaved.level = level;
    data->dataSaved.isFirstAOA = isFirstAOA;
  }

  // Adds the analytics and attribution SDKs over a temporary folder and an AnalyticsManager;
  // call before Install.
  void InstallAnalytics() {
    AnalyticsSettings settings;
    settings.analyticsEventLog = "analytics.jsonl";
    settings.attributionEventLog = "attribution.jsonl";
    settings.remoteConfigSource = folder.path() / "remote.json";
    settings.adPlatform = "LocalMediation";
    InstallAnalyticsServices(engine, settings, folder.path());
    AnalyticsManager* analytics = engine.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    analytics->adPlatform = settings.adPlatform;
  }
  // Analytics events so far, as "name param:kind=value ...".
  std::vector<std::string> Events() {
    engine.system<rt::SdkServices>().analytics->Flush();
    return rt::test::EventTexts(folder.path() / "analytics.jsonl");
  }
  std::vector<rt::Json> AttributionLines() {
    engine.system<rt::SdkServices>().attribution->Flush();
    return rt::test::ReadJsonLines(folder.path() / "attribution.jsonl");
  }
  int CountEvents(const std::string& prefix) {
    int n = 0;
    for (const std::string& e : Events())
      if (e.rfind(prefix, 0) == 0) ++n;
    return n;
  }

  // Installs and runs until the mediation SDK is ready and both full-screen ads have loaded.
  void InstallReady() {
    Install();
    RunUntil([&] { return mediation->IsLoadInterstitial() && mediation->isRewardedVideoAvailable(); });
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
  // Runs frames until the condition holds; fails the test after maxSeconds.
  void RunUntil(const std::function<bool()>& condition, float maxSeconds = 60) {
    for (int i = 0; i < static_cast<int>(maxSeconds / kFrame); ++i) {
      if (condition()) return;
      engine.Frame(kFrame);
    }
    ADD_FAILURE() << "condition not met within " << maxSeconds << " s";
  }
  // Runs frames until loads() has counted `count` requests since the start; returns the unscaled time
  // at which each was first seen.
  std::vector<double> LoadRequestTimes(const std::function<int()>& loads, size_t count, float maxSeconds) {
    std::vector<double> times;
    int seen = 0;
    RunUntil(
        [&] {
          const int now = loads();
          if (now > seen) {
            seen = now;
            times.push_back(engine.time().unscaledTime);
          }
          return times.size() == count;
        },
        maxSeconds);
    return times;
  }

  // A real tap in the middle of a button, through the pointer and the UI event system.
  void Tap(rt::Button* button) {
    ASSERT_NE(button, nullptr);
    auto* rect = button->gameObject().GetComponent<rt::RectTransform>();
    const rt::Vec2 centre = rect->LocalToScreen().Apply(rect->rect().Center());
    engine.input().QueuePointerDown(centre);
    engine.input().QueuePointerUp(centre);
    engine.Frame(kFrame);
  }

  // Waits until the full-screen ad on screen can be closed, then taps its close button.
  void CloseWhenPossible(rt::FullScreenAdView* view) {
    ASSERT_NE(view, nullptr);
    rt::Ref<rt::FullScreenAdView> ref = view;
    RunUntil([&] { return ref && ref->canClose(); });
    Tap(ref->closeButton());
  }

  rt::test::TempFolder folder;  // outlives the engine, whose SDKs write into it
  std::shared_ptr<MovableClock> clock = std::make_shared<MovableClock>();
  std::shared_ptr<SwitchableNetwork> network = std::make_shared<SwitchableNetwork>();
  rt::AdNetworkSettings networkSettings = AlwaysFillNetwork();
  bool isMkt = false;
  int level = 3;
  bool isFirstAOA = true;
  bool sessionStartAOA = false;  // no launch app-open ad unless a test asks for one

  rt::Engine engine{1080, 2340};
  rt::MediationSdk* mediationSdk = nullptr;
  rt::AppOpenAdSdk* appOpenSdk = nullptr;
  DataManager* data = nullptr;
  AdsManager* ads = nullptr;
  MediationManager* mediation = nullptr;
  AppOpenAdsManager* appOpen = nullptr;
  rt::GameObject* blocker = nullptr;
};

class AdsFixture : public ::testing::Test, public AdsWorld {};

// Counts how often each action of one request ran.
struct RequestLog {
  int finished = 0, failed = 0;
  std::function<void()> Finish() {
    return [this] { ++finished; };
  }
  std::function<void()> Fail() {
    return [this] { ++failed; };
  }
};

}  // namespace boltfall::test
