// AppOpenAdsManager: the launch rule with isFirstAOA, the return rule (time away, level, rewarded
// ads, the 3 s after a close), the wait for a load, DropShowAOA, capping and load retries.
#include <gtest/gtest.h>

#include "tests/ads/ads_fixture.h"

namespace boltfall::test {
namespace {

// Tests change fixture fields such as isFirstAOA, isMkt and networkSettings before installing.
// Changes wanted later go to the live objects, such as appOpenSdk->network().settings().
class AppOpenTest : public AdsFixture {
 protected:
  // Runs until both SDKs are ready and an app-open ad is loaded.
  void ReadyWithAd() {
    InstallReady();
    RunUntil([&] { return appOpen->IsAdAvailable(); });
  }
  // The app goes to the background for `seconds` and comes back.
  void AwayFor(int64_t seconds) {
    engine.NotifyPause(true);
    // The absence is measured on this hand-moved clock, not in engine time, so being away for 600
    // s runs no frames and does not advance the timers that count game time. The step must lie
    // between pause and resume to count as absence.
    clock->seconds += seconds;
    engine.NotifyPause(false);
  }
  bool AppOpenShowing() { return appOpenSdk->showingAd() != nullptr; }
};

TEST_F(AppOpenTest, FirstLaunchWithFirstOpenOffShowsNothingAndTheNextLaunchShowsOne) {
  isFirstAOA = false;
  sessionStartAOA = true;
  ReadyWithAd();
  Seconds(6);
  EXPECT_FALSE(AppOpenShowing());
  // The first launch still records the flag, and that is what lets the next ShowAOAOpenGame show
  // an ad.
  EXPECT_TRUE(data->dataSaved.isFirstAOA);

  // The next launch: a new engine run with the saved flag.
  ads->ShowAOAOpenGame();
  Frames(2);
  EXPECT_TRUE(AppOpenShowing());
}

TEST_F(AppOpenTest, SessionStartOffShowsNothingAtALaterLaunch) {
  sessionStartAOA = false;
  ReadyWithAd();
  ads->ShowAOAOpenGame();
  Seconds(6);
  EXPECT_FALSE(AppOpenShowing());
}

TEST_F(AppOpenTest, FirstOpenOnShowsAnAdAtTheVeryFirstLaunch) {
  isFirstAOA = false;
  Install();
  // Set after Install, which provides the manager, and before the frames that carry out the
  // launch.
  ads->AOA_FirstOpen = true;
  RunUntil([&] { return AppOpenShowing(); }, 10);
  EXPECT_TRUE(data->dataSaved.isFirstAOA);
}

// The level and the absence are the two inputs of the return rule; everything else is put back
// between cases.
struct ReturnCase {
  const char* name;
  int level;
  int64_t away;
  bool shows;
};

TEST_F(AppOpenTest, ReturnRuleNeedsTwentySecondsAwayAndALevelOfTwoOrMoreButNotSix) {
  // 19 and 20 seconds at level 3 pin the time limit as inclusive. The levels that must show
  // nothing get 600 s, so the level alone can be the cause.
  const ReturnCase cases[] = {
      {"19 s away", 3, 19, false}, {"20 s away", 3, 20, true}, {"level 2", 2, 60, true},
      {"level 6", 6, 600, false},  {"level 0", 0, 600, false}, {"level 1", 1, 600, false},
      {"level 7", 7, 20, true},
  };
  ReadyWithAd();
  for (const ReturnCase& c : cases) {
    SCOPED_TRACE(c.name);
    data->dataSaved.level = c.level;
    AwayFor(c.away);
    Frames(2);
    EXPECT_EQ(AppOpenShowing(), c.shows);
    if (AppOpenShowing()) {
      CloseWhenPossible(appOpenSdk->showingAd());
      // An ad counts as showing for a while after its close, so the next case must start after
      // that period has run out.
      Seconds(AppOpenAdsManager::kShowingAfterCloseSeconds + 0.1f);
    }
    // A shown ad is used up. Without this wait a later case could show nothing merely because no
    // ad was loaded.
    RunUntil([&] { return appOpen->IsAdAvailable(); });
    // Both capping timers are moved to their limits so that an ad from the previous case does not
    // hold back the next one.
    ads->_timeWatchAds = ads->timeWatchAds;
    ads->_timeWatchAdsInter = ads->timeWatchAdsInter;
  }
}

TEST_F(AppOpenTest, ResumeWithoutAnyBackgroundCountsAsALongAbsence) {
  ReadyWithAd();
  // With no pause before the resume, the start of the absence still has its initial marker value,
  // and the rule must treat that as long enough.
  EXPECT_EQ(appOpen->switchAppsTime, AppOpenAdsManager::kNeverAway);
  engine.NotifyPause(false);
  Frames(2);
  EXPECT_TRUE(AppOpenShowing());
}

TEST_F(AppOpenTest, ReturnFromARewardedAdShowsNoAppOpenAdAndClearsTheRewardedState) {
  networkSettings.rewardedSeconds = 1;
  ReadyWithAd();
  RequestLog log;
  ads->ShowRewardedAd("booster_drill", log.Finish(), log.Fail());
  EXPECT_TRUE(mediation->showingVideoAds);
  AwayFor(60);
  Frames(2);
  EXPECT_FALSE(AppOpenShowing());
  // The return itself ends the rewarded state, although the rewarded ad was not closed here.
  EXPECT_FALSE(mediation->showingVideoAds);
}

TEST_F(AppOpenTest, ReturningWithinThreeSecondsOfAClosedAdShowsNone) {
  ReadyWithAd();
  AwayFor(30);
  Frames(2);
  ASSERT_TRUE(AppOpenShowing());
  CloseWhenPossible(appOpenSdk->showingAd());
  RunUntil([&] { return appOpen->IsAdAvailable(); });
  // A new ad is already loaded at this point, so it is the lingering flag that holds back the next
  // show, not a missing ad.
  EXPECT_TRUE(appOpen->isShowingAd);
  AwayFor(30);  // took under 3 s of game time since the close
  Frames(2);
  EXPECT_FALSE(AppOpenShowing());
  Seconds(AppOpenAdsManager::kShowingAfterCloseSeconds);
  EXPECT_FALSE(appOpen->isShowingAd);
}

TEST_F(AppOpenTest, AnAdFinishingItsLoadWithinTheWaitShowsAtOnce) {
  InstallReady();
  RunUntil([&] { return appOpenSdk->IsInitialized() && appOpen->IsAdAvailable(); });
  appOpen->ad = nullptr;  // as if it had been shown: the wait must load a new one
  const double start = engine.time().unscaledTime;
  appOpen->ShowAOA();
  RunUntil([&] { return AppOpenShowing(); }, 10);
  // The bound is the longest load plus a small margin for frame steps.
  EXPECT_LT(engine.time().unscaledTime - start, networkSettings.maxLoadLatency + 0.1)
      << "shown as soon as loaded, not after the full AOAWaitTime";
}

TEST_F(AppOpenTest, NoAdWithinTheWaitShowsNothingAndLogsTheCappingLine) {
  ReadyWithAd();
  // Changed on the running network after the first load succeeded, so the load started by ShowAOA
  // is the one that gets no fill.
  appOpenSdk->network().settings().fillRate = 0;
  appOpen->ad = nullptr;
  rt::LogCapture log;
  appOpen->ShowAOA();
  Seconds(ads->AOAWaitTime + 0.2f);
  EXPECT_FALSE(AppOpenShowing());
  EXPECT_EQ(log.Count("AOA_Loi thoi gian capping"), 1);
}

TEST_F(AppOpenTest, DropShowAOACancelsThePendingShow) {
  InstallReady();
  appOpen->ad = nullptr;
  appOpen->ShowAOA();
  appOpen->DropShowAOA();
  // Dropping cancels the show but not the load, so an ad is available afterwards without having
  // appeared.
  EXPECT_TRUE(appOpen->dropAOA);
  Seconds(ads->AOAWaitTime + 1);
  EXPECT_FALSE(AppOpenShowing());
  EXPECT_TRUE(appOpen->IsAdAvailable()) << "the load the wait started still completes";
}

TEST_F(AppOpenTest, WithinTheCappingTimeAfterAnInterstitialTheAppOpenAdIsHeldBack) {
  ReadyWithAd();
  RequestLog log;
  ads->ShowInterstitial("try_again", log.Finish());
  Frames(2);
  CloseWhenPossible(mediationSdk->showingAd());
  AwayFor(60);
  Frames(2);
  EXPECT_FALSE(AppOpenShowing());
  // AwayFor moves only the wall clock, so the capping time after the interstitial has to pass in
  // game time before the second return can show an ad.
  Seconds(ads->timeWatchAdsInter);
  AwayFor(60);
  Frames(2);
  EXPECT_TRUE(AppOpenShowing());
}

TEST_F(AppOpenTest, MarketingBuildNeverShowsAnAppOpenAd) {
  isMkt = true;
  ReadyWithAd();
  AwayFor(60);
  Seconds(1);
  EXPECT_FALSE(AppOpenShowing());
}

TEST_F(AppOpenTest, FailureToOpenDropsTheAdLoadsAnotherAndRestartsTheAbsence) {
  ReadyWithAd();
  // Set once an ad is loaded, so the load succeeds and the display fails.
  appOpenSdk->network().settings().displayFailureRate = 1;
  AwayFor(60);
  Frames(3);
  EXPECT_FALSE(AppOpenShowing());
  EXPECT_FALSE(appOpen->isShowingAd);
  // The absence now starts at the failure, so the same 60 s cannot be counted again on the next
  // resume.
  EXPECT_EQ(appOpen->switchAppsTime, clock->seconds);
  RunUntil([&] { return appOpen->IsAdAvailable(); });
}

TEST_F(AppOpenTest, FailedLoadsRetryWithGrowingDelays) {
  networkSettings.fillRate = 0;
  Install();
  const std::vector<double> requests = LoadRequestTimes([&] { return appOpenSdk->loadRequests(); }, 6, 120);
  ASSERT_EQ(requests.size(), 6u);
  // Six requests give five gaps. Each gap is the time the failing load takes plus the retry delay,
  // so the third is the latency plus 8 s.
  const double delays[] = {2, 4, 8, 16, 16};
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(requests[i + 1] - requests[i], networkSettings.minLoadLatency + delays[i], 2.5 * kFrame) << i + 1;
  // Five failures have been counted; the sixth request has only just been made.
  EXPECT_EQ(appOpen->_timeLoad, 5);
}

}  // namespace
}  // namespace boltfall::test
