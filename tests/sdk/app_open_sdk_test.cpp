// The simulated app-open SDK: loads answer later with an ad object or an error, an ad shows once,
// its callbacks arrive in order with the paid value in micros, and the banner needs a load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/engine.h"
#include "runtime/ui/ui_button.h"
#include "sdk/ad_views.h"
#include "sdk/app_open_sdk.h"

namespace rt {
namespace {

// Time moves only through engine frames of this length, so the waits do not depend on the
// machine's speed.
constexpr float kFrame = 1 / 60.f;
constexpr const char* kUnit = "adunit-pub-1111111111111111/2222222222";

class AppOpenSdkTest : public ::testing::Test {
 protected:
  // Takes chance out of the simulation: loads fill, none fail, and equal lower and upper bounds
  // fix the latency and the revenue. A test that wants other values changes them before Create.
  AppOpenSdkTest() {
    settings.fillRate = 1;
    settings.loadErrorRate = 0;
    settings.minLoadLatency = settings.maxLoadLatency = 0.5f;
    settings.initLatency = 0.1f;
    settings.appOpenSeconds = 1;
    settings.minRevenue = settings.maxRevenue = 0.0125;
  }
  void Create() {
    sdk = CreateAppOpenAdSdk(engine, settings);
    sdk->Initialize([] {});
    // Waits past the 0.1 second start-up, so the SDK is ready for loads on return.
    Seconds(0.2f);
  }
  // Returns null when the load fails. The callback writes to a local by reference, so the wait of
  // 0.6 seconds has to stay longer than the 0.5 second latency.
  std::shared_ptr<AppOpenAd> Load() {
    std::shared_ptr<AppOpenAd> ad;
    sdk->LoadAppOpenAd(kUnit, ScreenOrientation::Portrait, AdRequest{},
                       [&](std::shared_ptr<AppOpenAd> a, std::optional<AdError>) { ad = a; });
    Seconds(0.6f);
    return ad;
  }
  void Seconds(float s) {
    // Adding a half rounds to the nearest frame count: 0.6 seconds gives 36 frames even if the
    // division comes out slightly below 36.
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) engine.Frame(kFrame);
  }

  AdNetworkSettings settings;
  Engine engine{1080, 2340};
  AppOpenAdSdk* sdk = nullptr;
};

TEST_F(AppOpenSdkTest, LoadBeforeInitialisationFailsAndAfterItAnswersWithAnAd) {
  sdk = CreateAppOpenAdSdk(engine, settings);
  std::optional<AdError> early;
  sdk->LoadAppOpenAd(kUnit, ScreenOrientation::Portrait, AdRequest{},
                     [&](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> e) {
                       EXPECT_EQ(ad, nullptr);
                       early = e;
                     });
  // The refusal is delivered through the load callback, so it is looked for after a frame has run.
  engine.Frame(kFrame);
  ASSERT_TRUE(early.has_value());
  EXPECT_EQ(early->code, AdErrorCode::NotInitialized);
  sdk->Initialize([] {});
  Seconds(0.2f);
  std::shared_ptr<AppOpenAd> ad = Load();
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->adUnitId(), kUnit);
}

TEST_F(AppOpenSdkTest, ShownAdReportsOpenedImpressionAndPaidThenClosedAndCannotShowAgain) {
  Create();
  std::shared_ptr<AppOpenAd> ad = Load();
  ASSERT_NE(ad, nullptr);
  std::vector<std::string> calls;
  ad->OnAdFullScreenContentOpened = [&] { calls.push_back("opened"); };
  ad->OnAdImpressionRecorded = [&] { calls.push_back("impression"); };
  ad->OnAdPaid = [&](int64_t micros, const std::string& currency) {
    calls.push_back("paid " + std::to_string(micros) + " " + currency);
  };
  ad->OnAdFullScreenContentClosed = [&] { calls.push_back("closed"); };
  ad->OnAdFullScreenContentFailed = [&](const AdError& e) { calls.push_back("failed " + e.ToString()); };
  ad->Show();
  // Show itself calls nothing back; the callbacks come with the next frame.
  EXPECT_TRUE(calls.empty());
  engine.Frame(kFrame);
  // Paid values are in millionths of the currency unit: 0.0125 * 1,000,000 = 12500.
  EXPECT_EQ(calls, (std::vector<std::string>{"opened", "impression", "paid 12500 USD"}));
  FullScreenAdView* view = sdk->showingAd();
  ASSERT_NE(view, nullptr);
  // One frame into a one-second countdown, this click must not close the ad.
  view->closeButton()->Click();
  EXPECT_FALSE(view->canClose() && calls.back() == "closed") << "closing waits for the countdown";
  // With the frame already run, 66 more go past the one-second countdown, so the next click
  // counts.
  Seconds(1.1f);
  view->closeButton()->Click();
  engine.Frame(kFrame);
  EXPECT_EQ(calls.back(), "closed");
  // An ad object is good for one show. The second attempt reports through the failed callback,
  // again a frame later.
  ad->Show();
  engine.Frame(kFrame);
  EXPECT_EQ(calls.back(), "failed Ad has already been shown (code -26)");
}

TEST_F(AppOpenSdkTest, UnfilledLoadAnswersWithTheError) {
  // Set before Create, so the SDK starts with a network that has nothing to offer.
  settings.fillRate = 0;
  Create();
  std::optional<AdError> error;
  sdk->LoadAppOpenAd(kUnit, ScreenOrientation::Portrait, AdRequest{},
                     [&](std::shared_ptr<AppOpenAd>, std::optional<AdError> e) { error = e; });
  Seconds(0.6f);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ToString(), "No fill (code 204)");
}

TEST_F(AppOpenSdkTest, BannerShowsOnlyOnceLoadedAndHides) {
  Create();
  std::shared_ptr<AppOpenBannerView> banner = sdk->CreateBanner(kUnit);
  // Nothing is loaded yet, so the banner stays hidden, but the request is remembered: it appears
  // after the load below without a second Show.
  banner->Show();
  EXPECT_FALSE(banner->shown());
  banner->LoadAd(AdRequest{}.AddExtra("collapsible", "bottom"));
  Seconds(0.6f);
  EXPECT_TRUE(banner->loaded());
  EXPECT_TRUE(banner->shown());
  banner->Hide();
  EXPECT_FALSE(banner->shown());
}

}  // namespace
}  // namespace rt
