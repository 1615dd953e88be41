// The simulated mediation SDK: answers come later and on its own Update, loads fill or fail with
// the network's error texts, the reward needs the full watch, the interstitial's close button waits
// for the countdown, banners appear only once loaded, and the consent dialog answers once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/core/engine.h"
#include "runtime/ui/ui_button.h"
#include "runtime/ui/ui_event_system.h"
#include "runtime/ui/ui_rect_transform.h"
#include "sdk/ad_network.h"
#include "sdk/ad_views.h"
#include "sdk/mediation_sdk.h"

namespace rt {
namespace {

// The SDK's delays are played out in engine frames of this length, so a wait is a count of frames:
// the 0.5 second load latency is 30 of them.
constexpr float kSdkFrame = 1 / 60.f;
constexpr const char* kMediationUnit = "abcdefabcdef0123";
constexpr const char* kRewardUnit = "0123abcdefabcdef";  // a unit serves one ad kind

// Full-screen callbacks are noted by name in one list, in the order they arrive, and the tests
// compare that list. Interstitial and rewarded ads share it, so an entry does not tell which kind
// sent it.
class MediationSdkTest : public ::testing::Test {
 protected:
  // Removes chance: loads fill without errors, and equal latency bounds make the answer time
  // exact. The short ad lengths keep the frame counts small.
  MediationSdkTest() {
    settings.fillRate = 1;
    settings.loadErrorRate = 0;
    settings.minLoadLatency = settings.maxLoadLatency = 0.5f;
    settings.initLatency = 0.25f;
    settings.interstitialSeconds = 1;
    settings.rewardedSeconds = 2;
  }
  // Brings the SDK to the state most tests start from: key set, start-up finished, callbacks
  // recorded. It must return void because ASSERT_TRUE returns from the function on failure.
  void Create() {
    sdk = CreateMediationSdk(engine, settings);
    sdk->SetSdkKey("key");
    sdk->InitializeSdk([this](const MediationSdkConfiguration&) { calls.push_back("initialised"); });
    Seconds(0.3f);
    ASSERT_TRUE(sdk->IsInitialized());
    // Drops "initialised", so a test sees just what its own calls cause.
    calls.clear();
    // Makes a callback that notes a fixed name. The inner lambda copies the pointer, which stays
    // valid because the names passed in are string literals.
    auto record = [this](const char* name) {
      return [this, name](const std::string&, const AdInfo&) { calls.push_back(name); };
    };
    for (MediationSdk::FullScreenCallbacks* cb : {&sdk->Interstitial, &sdk->Rewarded}) {
      cb->OnAdLoaded = record("loaded");
      cb->OnAdDisplayed = record("displayed");
      cb->OnAdHidden = record("hidden");
      cb->OnAdClicked = record("clicked");
      cb->OnAdRevenuePaid = record("revenue");
      cb->OnAdReceivedReward = record("reward");
      cb->OnAdLoadFailed = [this](const std::string&, const AdError& e) { calls.push_back("load failed: " + e.ToString()); };
      cb->OnAdDisplayFailed = [this](const std::string&, const AdError& e, const AdInfo&) {
        calls.push_back("display failed: " + e.ToString());
      };
    }
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / kSdkFrame + 0.5f); ++i) engine.Frame(kSdkFrame);
  }
  // Clicks where the button really is on screen, through the input queue, so a button that is
  // covered or inactive does not react as it would to a direct Click. Press and release are
  // handled in the one frame run here.
  void Tap(Button* button) {
    ASSERT_NE(button, nullptr);
    auto* rect = button->gameObject().GetComponent<RectTransform>();
    Vec2 centre = rect->LocalToScreen().Apply(rect->rect().Center());
    engine.input().QueuePointerDown(centre);
    engine.input().QueuePointerUp(centre);
    engine.Frame(kSdkFrame);
  }

  // Read when the SDK is created. Tests that change conditions later go through
  // sdk->network().settings() instead.
  AdNetworkSettings settings;
  Engine engine{1080, 2340};
  MediationSdk* sdk = nullptr;
  std::vector<std::string> calls;
};

TEST_F(MediationSdkTest, InitialisationAnswersLaterAndNeedsAKey) {
  sdk = CreateMediationSdk(engine, settings);
  bool ready = false;
  sdk->InitializeSdk([&](const MediationSdkConfiguration&) { ready = true; });
  // Four times the start-up latency, so a start without a key would have shown by now.
  Seconds(1);
  EXPECT_FALSE(ready) << "no SDK key: nothing starts";
  sdk->SetSdkKey("key");
  sdk->InitializeSdk([&](const MediationSdkConfiguration& c) {
    ready = true;
    EXPECT_EQ(c.CountryCode, "US");
  });
  EXPECT_FALSE(ready) << "never inside the call";
  Seconds(0.3f);
  EXPECT_TRUE(ready);
}

TEST_F(MediationSdkTest, LoadAnswersAfterTheLatencyNeverInsideTheCall) {
  Create();
  sdk->LoadInterstitial(kMediationUnit);
  EXPECT_TRUE(calls.empty());
  // 27 frames are 0.45 seconds, just short of the 0.5 second latency; the 6 frames below bring it
  // to 0.55. The two checks enclose the moment of the answer.
  Seconds(0.45f);
  EXPECT_FALSE(sdk->IsInterstitialReady(kMediationUnit));
  Seconds(0.1f);
  EXPECT_EQ(calls, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(sdk->IsInterstitialReady(kMediationUnit));
  // The same unit id is asked for as a rewarded ad, so readiness must not be looked up by id
  // alone.
  EXPECT_FALSE(sdk->IsRewardedAdReady(kMediationUnit)) << "ready state is per kind";
}

struct LoadFailureCase {
  const char* name;
  float fill, errors;
  bool offline;
  const char* text;
};

// One SDK runs all the cases, with the network's settings changed between loads. Each case leaves
// a single cause of failure: the offline one has full fill and no random errors, so only the
// missing connection can explain it.
TEST_F(MediationSdkTest, UnfilledAndOfflineLoadsFailWithTheNetworksErrorText) {
  const LoadFailureCase cases[] = {
      {"no fill", 0, 0, false, "load failed: No fill (code 204)"},
      {"network error", 1, 1, false, "load failed: Network request timed out (code -1001)"},
      {"offline", 1, 0, true, "load failed: No network connection (code -1009)"},
  };
  Create();
  for (const LoadFailureCase& c : cases) {
    calls.clear();
    sdk->network().settings().fillRate = c.fill;
    sdk->network().settings().loadErrorRate = c.errors;
    sdk->network().settings().offline = c.offline;
    sdk->LoadRewardedAd(kMediationUnit);
    Seconds(0.6f);
    // Comparing the whole list also shows that a failed load reports once and sends no "loaded".
    EXPECT_EQ(calls, std::vector<std::string>{c.text}) << c.name;
    EXPECT_FALSE(sdk->IsRewardedAdReady(kMediationUnit));
  }
}

TEST_F(MediationSdkTest, InterstitialCloseButtonWaitsForTheCountdownAndTheAdBlocksTheScreen) {
  Create();
  sdk->LoadInterstitial(kMediationUnit);
  Seconds(0.6f);
  calls.clear();
  sdk->ShowInterstitial(kMediationUnit);
  // The view exists as soon as Show returns, while the callbacks wait for the next frame.
  FullScreenAdView* view = sdk->showingAd();
  ASSERT_NE(view, nullptr);
  engine.Frame(kSdkFrame);
  EXPECT_EQ(calls, (std::vector<std::string>{"displayed", "revenue"}));
  // The test puts no other UI on the screen, so whatever the ray hits belongs to the ad.
  EXPECT_TRUE(engine.system<rt::UiEventSystem>().Raycast({540, 1800}) != nullptr) << "the ad covers the screen";
  EXPECT_FALSE(view->closeButton()->gameObject().activeInHierarchy());
  Tap(view->actionButton());
  EXPECT_EQ(calls.back(), "clicked");
  // With the frame above and the one inside Tap, 62 frames have run, just past the one-second
  // countdown.
  Seconds(1);
  ASSERT_TRUE(view->closeButton()->gameObject().activeInHierarchy());
  Tap(view->closeButton());
  EXPECT_EQ(calls.back(), "hidden");
  engine.Frame(kSdkFrame);
  EXPECT_EQ(sdk->showingAd(), nullptr);
  EXPECT_FALSE(sdk->IsInterstitialReady(kMediationUnit)) << "a shown ad is spent";
}

TEST_F(MediationSdkTest, RewardIsReportedOnlyAfterTheFullWatch) {
  Create();
  sdk->LoadRewardedAd(kMediationUnit);
  Seconds(0.6f);
  calls.clear();
  sdk->ShowRewardedAd(kMediationUnit);
  // 114 frames are 1.9 seconds of a 2 second ad, too early for the reward; the 12 frames below
  // bring it to 2.1.
  Seconds(1.9f);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "reward"), 0);
  Seconds(0.2f);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "reward"), 1);
  // Staying on after the reward, and then closing, must not earn a second one.
  Seconds(1);
  Tap(sdk->showingAd()->closeButton());
  EXPECT_EQ(calls.back(), "hidden");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "reward"), 1);
}

TEST_F(MediationSdkTest, ClosingARewardedAdEarlyEarnsNothing) {
  Create();
  sdk->LoadRewardedAd(kMediationUnit);
  Seconds(0.6f);
  calls.clear();
  sdk->ShowRewardedAd(kMediationUnit);
  Seconds(0.5f);
  // Unlike the interstitial, a rewarded ad can be closed before its time is up, at the price of
  // the reward.
  Tap(sdk->showingAd()->closeButton());
  // Runs well past the 2 second mark, so a reward timer that outlived the closed ad would show up
  // here.
  Seconds(3);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "reward"), 0);
  EXPECT_EQ(calls.back(), "hidden");
}

TEST_F(MediationSdkTest, ShowFailuresArriveAsDisplayFailedCallbacks) {
  Create();
  sdk->ShowInterstitial(kMediationUnit);
  engine.Frame(kSdkFrame);
  EXPECT_EQ(calls, std::vector<std::string>{"display failed: Ad not ready (code -24)"});
  sdk->LoadInterstitial(kMediationUnit);
  // Loaded under its own unit now and kept for the last part of the test, where it is the ad
  // already on screen.
  sdk->LoadRewardedAd(kRewardUnit);
  Seconds(0.6f);
  sdk->network().settings().displayFailureRate = 1;
  calls.clear();
  sdk->ShowInterstitial(kMediationUnit);
  engine.Frame(kSdkFrame);
  EXPECT_EQ(calls, std::vector<std::string>{"display failed: Ad failed to display (code -23)"});
  // A show that fails still uses up the ad, which is why the interstitial is loaded again below.
  EXPECT_FALSE(sdk->IsInterstitialReady(kMediationUnit));
  sdk->network().settings().displayFailureRate = 0;
  sdk->LoadInterstitial(kMediationUnit);
  Seconds(0.6f);
  sdk->ShowRewardedAd(kRewardUnit);
  calls.clear();
  sdk->ShowInterstitial(kMediationUnit);
  engine.Frame(kSdkFrame);
  // Searches the list instead of comparing it whole, because the rewarded ad's own callbacks
  // arrive in the same frame.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "display failed: Another full-screen ad is showing (code -25)"),
            calls.end());
}

TEST_F(MediationSdkTest, BannerAppearsOnlyOnceLoadedAndPaysOncePerAppearance) {
  Create();
  int revenue = 0, loaded = 0;
  sdk->Banner.OnAdRevenuePaid = [&](const std::string&, const AdInfo&) { ++revenue; };
  sdk->Banner.OnAdLoaded = [&](const std::string&, const AdInfo&) { ++loaded; };
  sdk->CreateBanner(kMediationUnit, AdViewPosition::BottomCenter);
  // Asked for before the load has finished, so there is nothing to show yet; the banner comes up
  // by itself when the load answers.
  sdk->ShowBanner(kMediationUnit);
  EXPECT_EQ(sdk->shownView(kMediationUnit), nullptr);
  Seconds(0.6f);
  ASSERT_NE(sdk->shownView(kMediationUnit), nullptr);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(revenue, 1);
  sdk->ShowBanner(kMediationUnit);
  Seconds(0.1f);
  EXPECT_EQ(revenue, 1) << "showing a shown banner is no new impression";
  sdk->HideBanner(kMediationUnit);
  engine.Frame(kSdkFrame);
  EXPECT_EQ(sdk->shownView(kMediationUnit), nullptr);
  // Hiding and showing again counts as a new appearance and pays again, with no further load
  // requested.
  sdk->ShowBanner(kMediationUnit);
  engine.Frame(kSdkFrame);
  EXPECT_EQ(revenue, 2);
}

TEST_F(MediationSdkTest, TappingTheMrecExpandsItAndClosingThePageCollapsesIt) {
  Create();
  std::vector<std::string> mrec;
  sdk->Mrec.OnAdClicked = [&](const std::string&, const AdInfo&) { mrec.push_back("clicked"); };
  sdk->Mrec.OnAdExpanded = [&](const std::string&, const AdInfo&) { mrec.push_back("expanded"); };
  sdk->Mrec.OnAdCollapsed = [&](const std::string&, const AdInfo&) { mrec.push_back("collapsed"); };
  sdk->CreateMRec(kMediationUnit, AdViewPosition::BottomCenter);
  sdk->ShowMRec(kMediationUnit);
  Seconds(0.6f);
  // The placement is itself a button. One tap reports the click first and then the expansion, both
  // within the frame that Tap runs.
  Tap(sdk->shownView(kMediationUnit)->GetComponent<Button>());
  EXPECT_EQ(mrec, (std::vector<std::string>{"clicked", "expanded"}));
  // No full-screen ad was shown in this test, so the view found is the page opened by the tap. It
  // can be closed at once.
  FullScreenAdView* page = engine.FindObjectOfType<FullScreenAdView>();
  ASSERT_NE(page, nullptr);
  Tap(page->closeButton());
  EXPECT_EQ(mrec.back(), "collapsed");
}

TEST_F(MediationSdkTest, ConsentFlowShowsADialogThatAnswersOnce) {
  // Has to be set before Create, which hands the settings to the SDK.
  settings.consentGeography = ConsentGeography::Gdpr;
  Create();
  int answers = 0;
  sdk->ShowConsentFlowForExistingUser([&](std::optional<AdError> error) {
    EXPECT_FALSE(error.has_value());
    ++answers;
  });
  ASSERT_NE(sdk->consentDialog(), nullptr);
  // The button is found by its place in the dialog's hierarchy, so renaming "Panel" or "Reject"
  // there breaks this test.
  Tap(sdk->consentDialog()->transform().Find("Panel/Reject")->gameObject().GetComponent<Button>());
  engine.Frame(kSdkFrame);
  EXPECT_EQ(answers, 1);
  // A refusal is stored as false, which is different from the empty optional of a user who has not
  // answered.
  EXPECT_EQ(sdk->hasUserConsent(), std::optional<bool>(false));
  EXPECT_EQ(sdk->consentDialog(), nullptr);

  // Without a connection the flow reports the error through the same callback, a frame later.
  sdk->network().settings().offline = true;
  std::optional<AdError> offline;
  sdk->ShowConsentFlowForExistingUser([&](std::optional<AdError> error) { offline = error; });
  engine.Frame(kSdkFrame);
  ASSERT_TRUE(offline.has_value());
  EXPECT_EQ(offline->code, AdErrorCode::NoNetwork);
}

TEST(AdEventQueueTest, RunsTasksInDueOrderAndLeavesTasksQueuedDuringADrainForTheNext) {
  AdEventQueue queue;
  std::vector<int> order;
  queue.After(0, 0.5, [&] { order.push_back(2); });
  queue.After(0, 0.2, [&] { order.push_back(1); });
  // Due at 0.2 like the task before it, so the two run in the order they were queued. The task it
  // adds is due at 0.2 + 0 = 0.2, already past in RunDue(0.3), yet it waits for the next call;
  // otherwise a task that requeues itself with no delay could keep one drain going for ever.
  queue.After(0, 0.2, [&] {
    order.push_back(11);
    queue.After(0.2, 0, [&] { order.push_back(3); });
  });
  queue.RunDue(0.3);
  EXPECT_EQ(order, (std::vector<int>{1, 11}));
  queue.RunDue(0.6);
  // The second drain goes by due time: 3 was queued last but is due at 0.2, ahead of 2 at 0.5.
  EXPECT_EQ(order, (std::vector<int>{1, 11, 3, 2}));
  EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace rt
