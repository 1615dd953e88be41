// AdsManager: the capping test, level gates, the first request of a run, the marketing build,
// banner and MREC before the SDK is ready, and the input-blocking panel.
#include <gtest/gtest.h>

#include "tests/ads/ads_fixture.h"

namespace boltfall::test {
namespace {

// One row of the capping table: the clocks and counts written into the manager, and the answer
// expected from them.
struct CappingCase {
  const char* name;
  float sinceRewarded, sinceFullScreen;
  int wins, losses;
  bool due;
};

// Sets the manager's clocks and counts directly, with no SDK and no frames, so nothing advances
// between set-up and check. The thresholds are inclusive: exactly 15 s passes, while 14.9 s since
// a rewarded ad refuses even with 5 wins, 5 losses and 30 s on the other clock.
TEST(AdsCapping, InterstitialIsDueOnlyWhenTheRewardedClockHasRunAndOneOtherConditionHolds) {
  // Thresholds: 15 s since a rewarded ad, and 2 wins, 3 losses or 15 s since any full-screen ad.
  const CappingCase cases[] = {
      {"fresh run: both clocks at their thresholds", 15, 15, 0, 0, true},
      {"just after a rewarded ad, even with many wins", 14.9f, 30, 5, 5, false},
      {"rewarded clock run, nothing else", 20, 3, 1, 2, false},
      {"two wins are enough before the full-screen clock", 20, 3, 2, 0, true},
      {"three losses are enough", 20, 3, 0, 3, true},
      {"full-screen clock alone is enough", 20, 15, 0, 0, true},
      {"full-screen clock just short", 20, 14.99f, 1, 2, false},
  };
  rt::Engine engine;
  AdsManager* ads = engine.CreateObject("Ads")->AddComponent<AdsManager>();
  ads->timeWatchAds = 15;
  ads->timeWatchAdsInter = 15;
  ads->winBeforeInterTarget = 2;
  ads->loseBeforeInterTarget = 3;
  for (const CappingCase& c : cases) {
    // All four inputs are rewritten for each row, so no row depends on the one before.
    ads->_timeWatchAds = c.sinceRewarded;
    ads->_timeWatchAdsInter = c.sinceFullScreen;
    ads->winBeforeInter = c.wins;
    ads->loseBeforeInter = c.losses;
    EXPECT_EQ(ads->IsInterstitialDue(), c.due) << c.name;
  }
}

TEST(AdsCapping, SecondManagerDestroysItselfAndTheFirstStaysTheInstance) {
  rt::Engine engine;
  AdsManager* first = engine.CreateObject("Ads")->AddComponent<AdsManager>();
  // A Ref reads as null once its object is destroyed, which the last check relies on; a raw
  // pointer would dangle.
  rt::Ref<rt::GameObject> second = engine.CreateObject("Ads2");
  second->AddComponent<AdsManager>();
  engine.Frame(kFrame);
  EXPECT_EQ(AdsManager::Ins.get(), first);
  EXPECT_EQ(second, nullptr);
}

using AdsManagerTest = AdsFixture;

TEST_F(AdsManagerTest, ClocksStartAtTheirThresholdsAndRunOnlyOnceTheSdkIsReady) {
  Install();
  engine.Frame(kFrame);  // Start
  EXPECT_FALSE(ads->_isAdsSetupDone);
  EXPECT_FLOAT_EQ(ads->_timeWatchAds, ads->timeWatchAds);
  EXPECT_FLOAT_EQ(ads->_timeWatchAdsInter, ads->timeWatchAdsInter);
  // The SDK takes 0.2 s to initialise, about 12 frames; only 6 have run after these, so it is
  // still not ready.
  Frames(5);
  EXPECT_FLOAT_EQ(ads->_timeWatchAds, ads->timeWatchAds) << "clocks stand still before the SDK is ready";
  RunUntil([&] { return ads->_isAdsSetupDone; });
  // The clock already stands at its threshold, so only the difference over the second is checked,
  // with a tolerance just above one frame.
  const float before = ads->_timeWatchAds;
  Seconds(1);
  EXPECT_NEAR(ads->_timeWatchAds - before, 1, 0.02);
}

struct GateCase {
  int level;
  bool win;  // ShowInterstitialWin instead of ShowInterstitial
  bool shows;
};

// With a start level of 2, the plain request needs level 2 and the win request level 1, so level 1
// is the row pair that tells them apart.
TEST_F(AdsManagerTest, LevelGateIsOneLowerForTheWinInterstitial) {
  // interStartLevel is 2.
  const GateCase cases[] = {{0, false, false}, {1, false, false}, {1, true, true},
                            {0, true, false},  {2, false, true},  {2, true, true}};
  InstallReady();
  for (const GateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << (c.win ? " win" : ""));
    data->dataSaved.level = c.level;
    // Puts both clocks back at their thresholds so that only the level decides. The ad closed in
    // an earlier row has restarted the full-screen clock, and isGift may still be set from it.
    ads->_timeWatchAds = ads->timeWatchAds;
    ads->_timeWatchAdsInter = ads->timeWatchAdsInter;
    ads->isGift = false;
    // The callback holds this log's address, so each row must see its request completed before the
    // log goes out of scope.
    RequestLog log;
    if (c.win) ads->ShowInterstitialWin("win_level", log.Finish());
    else ads->ShowInterstitial("try_again", log.Finish());
    if (!c.shows) {
      EXPECT_EQ(log.finished, 1) << "not eligible: OnFinish runs at once";
      // A show step would run on the next frame, so two frames are enough to prove that none was
      // queued.
      Frames(2);
      EXPECT_EQ(mediationSdk->showingAd(), nullptr);
      EXPECT_FALSE(ads->isGift);
      continue;
    }
    EXPECT_EQ(log.finished, 0);
    Frames(2);
    ASSERT_NE(mediationSdk->showingAd(), nullptr);
    EXPECT_TRUE(ads->isGift);
    CloseWhenPossible(mediationSdk->showingAd());
    EXPECT_EQ(log.finished, 1);
    // The shown ad is used up; without this wait the next showing row could find nothing loaded.
    RunUntil([&] { return mediation->IsLoadInterstitial(); });
  }
}

TEST_F(AdsManagerTest, FirstRequestOfARunShowsAnAdAndCompletesOnceAfterTheClose) {
  InstallReady();
  RequestLog log;
  ads->ShowInterstitial("win_claim", log.Finish());
  EXPECT_EQ(log.finished, 0);
  engine.Frame(kFrame);  // the show step runs on the next frame
  rt::FullScreenAdView* view = mediationSdk->showingAd();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(ads->isGift);
  EXPECT_TRUE(blocker->activeSelf()) << "taps are swallowed while the ad opens";
  engine.Frame(kFrame);
  EXPECT_FALSE(blocker->activeSelf()) << "released when the ad is displayed";
  EXPECT_FALSE(view->canClose()) << "the close button waits for the countdown";
  EXPECT_FALSE(view->closeButton()->gameObject().activeSelf());
  CloseWhenPossible(view);
  EXPECT_EQ(log.finished, 1);
  EXPECT_LT(ads->_timeWatchAdsInter, 2 * kFrame) << "the close restarts the full-screen clock";
  // Gives a second, unwanted completion time to turn up before the count is checked again.
  Seconds(1);
  EXPECT_EQ(log.finished, 1);
}

TEST_F(AdsManagerTest, RightAfterARewardedAdNoInterstitialShowsWhateverTheWins) {
  // Has to precede InstallReady, which passes the settings to the SDKs.
  networkSettings.rewardedSeconds = 1;
  InstallReady();
  RequestLog reward;
  ads->ShowRewardedAd("booster_drill", reward.Finish(), reward.Fail());
  // The rewarded ad is already on screen when the call returns, unlike an interstitial, which
  // needs a frame.
  CloseWhenPossible(mediationSdk->showingAd());
  // With an interstitial loaded, the refusal below can only come from the cap and not from a
  // missing ad.
  RunUntil([&] { return mediation->IsLoadInterstitial(); });
  ads->winBeforeInter = 10;
  RequestLog inter;
  ads->ShowInterstitial("try_again", inter.Finish());
  EXPECT_EQ(inter.finished, 1) << "capped: completes at once";
  Frames(2);
  EXPECT_EQ(mediationSdk->showingAd(), nullptr);
}

TEST_F(AdsManagerTest, TwoWinsMakeTheNextRequestDueBeforeTheFullScreenClock) {
  InstallReady();
  // Overrides the target of 1 that Install sets. The rewarded clock is left at its threshold and
  // the full-screen clock is put at 1 s, so the win count alone decides both requests.
  ads->winBeforeInterTarget = 2;
  ads->_timeWatchAdsInter = 1;
  ads->winBeforeInter = 1;
  RequestLog first;
  ads->ShowInterstitial("win_claim", first.Finish());
  EXPECT_EQ(first.finished, 1) << "one win is not enough";
  ads->winBeforeInter = 2;
  RequestLog second;
  ads->ShowInterstitial("win_claim", second.Finish());
  Frames(2);
  ASSERT_NE(mediationSdk->showingAd(), nullptr);
  EXPECT_EQ(ads->winBeforeInter, 0) << "the show call resets the counts";
}

TEST_F(AdsManagerTest, InterstitialDueWithNoAdLoadedCompletesNextFrameWithoutGift) {
  networkSettings.fillRate = 0;
  // InstallReady cannot be used here: it waits for loaded ads, which a fill rate of 0 never gives,
  // and would fail after 60 s.
  Install();
  RunUntil([&] { return ads->_isAdsSetupDone; });
  RequestLog log;
  ads->ShowInterstitial("try_again", log.Finish());
  // The request passes the gates, so it is deferred like one that will show; the missing ad is
  // only found in the next frame's show step.
  EXPECT_EQ(log.finished, 0);
  engine.Frame(kFrame);
  EXPECT_EQ(log.finished, 1);
  EXPECT_FALSE(ads->isGift);
}

TEST_F(AdsManagerTest, MarketingBuildRewardsAndCompletesAtOnceAndShowsNothing) {
  isMkt = true;
  // Ads are loaded in this build too, so an empty screen below is not just a lack of ads.
  InstallReady();
  RequestLog reward, inter;
  ads->ShowRewardedAd("booster_hint", reward.Finish(), reward.Fail());
  ads->ShowInterstitial("try_again", inter.Finish());
  EXPECT_EQ(reward.finished, 1);
  EXPECT_EQ(reward.failed, 0);
  EXPECT_EQ(inter.finished, 1);
  ads->ShowMREC();
  Seconds(1);
  EXPECT_EQ(mediationSdk->showingAd(), nullptr);
  EXPECT_EQ(mediationSdk->shownView(kBannerUnit), nullptr);
  EXPECT_EQ(mediationSdk->shownView(kMrecUnit), nullptr);
}

TEST_F(AdsManagerTest, BannerWaitsForTheSdkAndStartAdsShowsIt) {
  Install();
  engine.Frame(kFrame);
  // Asked for before the SDK is ready; the request must be remembered, as nothing repeats it
  // before the banner appears.
  ads->ShowBanner();
  EXPECT_FALSE(ads->_isAdsSetupDone);
  RunUntil([&] { return mediationSdk->shownView(kBannerUnit) != nullptr; });
  EXPECT_TRUE(ads->_isAdsSetupDone);
  ads->HideBanner();
  ads->ShowMREC();
  RunUntil([&] { return mediationSdk->shownView(kMrecUnit) != nullptr; });
  Frames(1);
  EXPECT_EQ(mediationSdk->shownView(kBannerUnit), nullptr);
  ads->HideMREC();
  ads->ShowBanner();
  Frames(1);
  EXPECT_EQ(mediationSdk->shownView(kMrecUnit), nullptr);
  EXPECT_NE(mediationSdk->shownView(kBannerUnit), nullptr);
}

TEST_F(AdsManagerTest, BlockControlReleasesItselfAfterOneAndAHalfSecondsButHardBlockDoesNot) {
  Install();
  engine.Frame(kFrame);
  ads->BlockControl();
  EXPECT_TRUE(blocker->activeSelf());
  // Checks 0.1 s before the release time and then 0.1 s after it, which leaves room for frame
  // rounding.
  Seconds(AdsManager::kBlockControlSeconds - 0.1f);
  EXPECT_TRUE(blocker->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(blocker->activeSelf());
  ads->HardBlockControl();
  // Well past the automatic release, so only UnlockControl can account for the panel going away.
  Seconds(3);
  EXPECT_TRUE(blocker->activeSelf());
  ads->UnlockControl();
  EXPECT_FALSE(blocker->activeSelf());
}

TEST_F(AdsManagerTest, NoBlockingPanelLeavesEverythingElseWorking) {
  InstallReady();
  // Cleared after Install, which assigns the panel. Both the direct BlockControl call and the
  // whole path of showing and closing an ad must cope with null.
  ads->panelBlockControl = nullptr;
  ads->BlockControl();
  RequestLog log;
  ads->ShowInterstitial("try_again", log.Finish());
  Frames(2);
  CloseWhenPossible(mediationSdk->showingAd());
  EXPECT_EQ(log.finished, 1);
}

}  // namespace
}  // namespace boltfall::test
