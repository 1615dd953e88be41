// MediationManager: the rewarded contract, display failures, load retries and their delays,
// offline start, overlapping requests, and the ad-funnel reports.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ads/ads_fixture.h"

namespace boltfall::test {
namespace {

using MediationManagerTest = AdsFixture;

TEST(MediationRetry, DelaysDoubleFromTwoSecondsUpToSixteen) {
  // The delay is two to the power of the attempt, with the attempt capped at 4: attempt 3 gives 8,
  // while attempts 5 and 6 stay at 16. Attempt 0 gives 1, but the first failure already counts as
  // attempt 1, so real retries begin at 2 s.
  const float expected[] = {1, 2, 4, 8, 16, 16, 16};
  for (int attempt = 0; attempt < 7; ++attempt)
    EXPECT_FLOAT_EQ(MediationManager::RetryDelaySeconds(attempt), expected[attempt]) << attempt;
}

TEST_F(MediationManagerTest, RewardedClosedBeforeTheRewardRunsOnlyFailAndStillResetsTheClocks) {
  InstallReady();
  // A count other than zero makes the reset at the close visible.
  ads->winBeforeInter = 3;
  RequestLog log;
  ads->ShowRewardedAd("booster_drill", log.Finish(), log.Fail());
  engine.Frame(kFrame);
  rt::FullScreenAdView* view = mediationSdk->showingAd();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(mediation->showingVideoAds);
  Seconds(2);
  ASSERT_TRUE(view->canClose()) << "a rewarded ad can be closed at any time";
  Tap(view->closeButton());
  EXPECT_EQ(log.finished, 0);
  EXPECT_EQ(log.failed, 1);
  EXPECT_FALSE(mediation->showingVideoAds);
  // Closing early earns nothing but still counts as a watched ad for pacing: the capping timer and
  // the win count both start over.
  EXPECT_LT(ads->_timeWatchAds, 0.1f);
  EXPECT_EQ(ads->winBeforeInter, 0);
  // One more second would reveal a second call of the fail action.
  Seconds(1);
  EXPECT_EQ(log.failed, 1);
}

TEST_F(MediationManagerTest, RewardedWatchedToTheEndRunsOnlyFinishAndOnlyAfterTheClose) {
  networkSettings.rewardedSeconds = 3;
  InstallReady();
  RequestLog log;
  ads->ShowRewardedAd("win", log.Finish(), log.Fail());
  engine.Frame(kFrame);
  rt::Ref<rt::FullScreenAdView> view = mediationSdk->showingAd();
  RunUntil([&] { return view->rewardEarned(); });
  Frames(2);
  // Earning the reward only sets this flag. The close reads it to choose between finish and fail,
  // then clears it so it cannot carry over to the next ad.
  EXPECT_TRUE(mediation->recieveReward);
  EXPECT_EQ(log.finished, 0) << "the reward is granted at the close, not when it is earned";
  Tap(view->closeButton());
  EXPECT_EQ(log.finished, 1);
  EXPECT_EQ(log.failed, 0);
  EXPECT_FALSE(mediation->recieveReward);
}

TEST_F(MediationManagerTest, RewardedWithNoAdLoadedFailsBeforeTheCallReturnsAndStartsALoad) {
  InstallAnalytics();
  networkSettings.fillRate = 0;
  Install();
  RunUntil([&] { return ads->_isAdsSetupDone; });
  Seconds(1);  // the first load has failed; its retry waits 2 s
  // The count is taken while the retry is still waiting, so the extra request below can only come
  // from the show call.
  const int loads = mediationSdk->loadRequests(kRewardUnit);
  RequestLog log;
  ads->ShowRewardedAd("booster_screw", log.Finish(), log.Fail());
  // No frame runs between the request and this check, so the fail action must have run inside the
  // call.
  EXPECT_EQ(log.failed, 1);
  EXPECT_EQ(mediationSdk->loadRequests(kRewardUnit), loads + 1);
  // The click event belongs to requests that have an ad to show, so a request without one must not
  // enter the funnel.
  EXPECT_EQ(CountEvents("ads_reward_click"), 0);
}

struct DisplayFailureCase {
  bool rewarded;
};

TEST_F(MediationManagerTest, DisplayFailuresEndTheRequestOnceAndReportTheError) {
  InstallAnalytics();
  InstallReady();
  // Switched on after the ads have loaded, so the loads succeed and the failure comes at display
  // time.
  mediationSdk->network().settings().displayFailureRate = 1;
  RequestLog inter, reward;
  ads->ShowInterstitial("win_claim", inter.Finish());
  Frames(3);
  // An interstitial has a single action, which must run on failure too, or the game would stay
  // waiting for an ad that did not appear.
  EXPECT_EQ(inter.finished, 1);
  EXPECT_TRUE(ads->isGift) << "the show call was made, so the caller still grants the gift";
  EXPECT_FALSE(blocker->activeSelf());
  ads->ShowRewardedAd("booster_hint", reward.Finish(), reward.Fail());
  Frames(3);
  EXPECT_EQ(reward.failed, 1);
  EXPECT_EQ(reward.finished, 0);
  EXPECT_FALSE(mediation->showingVideoAds);
  const std::vector<std::string> events = Events();
  // The search looks for the whole text of an event, so parameters and their order count as well.
  // The interstitial event has no placement, while the rewarded one does.
  auto has = [&](const std::string& text) { return std::find(events.begin(), events.end(), text) != events.end(); };
  EXPECT_TRUE(has("ads_inter_fail errormsg:text=Display Fail: Ad failed to display (code -23)"));
  EXPECT_TRUE(has("ads_reward_fail placement:text=booster_hint errormsg:text=Display Fail: Ad failed to display "
                  "(code -23)"));
  // Extra time lets a late callback show up as a second answer to either request.
  Seconds(2);
  EXPECT_EQ(inter.finished, 1);
  EXPECT_EQ(reward.failed, 1);
}

TEST_F(MediationManagerTest, FailedLoadsRetryAfterTwoFourEightSixteenSixteenSeconds) {
  networkSettings.fillRate = 0;
  Install();
  // When each interstitial load request is made.
  const std::vector<double> requests =
      LoadRequestTimes([&] { return mediationSdk->loadRequests(kInterUnit); }, 6, 120);
  ASSERT_EQ(requests.size(), 6u);
  const double latency = networkSettings.minLoadLatency;
  const double delays[] = {2, 4, 8, 16, 16};
  // Each gap is the time the failing load takes plus the delay, so the first is the latency plus 2
  // s and the last the latency plus 16 s. The tolerance of 2.5 frames covers rounding to whole
  // frames.
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(requests[i + 1] - requests[i], latency + delays[i], 2.5 * kFrame) << "retry " << i + 1;
  // The sixth request is still open, so only five failures have been counted.
  EXPECT_EQ(mediation->interstitialRetryAttempt, 5);

  // A success resets the count: the next failure waits 2 s again.
  mediationSdk->network().settings().fillRate = 1;
  RunUntil([&] { return mediation->IsLoadInterstitial(); }, 30);
  EXPECT_EQ(mediation->interstitialRetryAttempt, 0);
  // The ad that is already loaded can still be shown; this affects the load that follows its
  // close.
  mediationSdk->network().settings().fillRate = 0;
  RequestLog log;
  ads->ShowInterstitial("try_again", log.Finish());
  Frames(2);
  CloseWhenPossible(mediationSdk->showingAd());
  const double closed = engine.time().unscaledTime;
  // The close has already requested the next ad, so that request is part of this count. The one
  // awaited below is its retry, due after the failed load and 2 s, not after 16 s, because the
  // success cleared the attempts.
  const int before = mediationSdk->loadRequests(kInterUnit);
  RunUntil([&] { return mediationSdk->loadRequests(kInterUnit) == before + 1; }, 10);
  EXPECT_NEAR(engine.time().unscaledTime - closed, latency + 2, 2.5 * kFrame);
}

TEST_F(MediationManagerTest, OfflineAtStartRequestsNothingUntilAShowRequestAsksAgain) {
  // Here the game sees no connection and makes no request at all. The offline setting of the ad
  // network differs: requests are made and then fail.
  network->reachable = false;
  Install();
  RunUntil([&] { return ads->_isAdsSetupDone; });
  // Longer than the first four retry delays together, 2 + 4 + 8 + 16 = 30 s, so a running retry
  // chain would have made a request by now.
  Seconds(40);
  EXPECT_EQ(mediationSdk->loadRequests(kInterUnit), 0);
  EXPECT_EQ(mediationSdk->loadRequests(kRewardUnit), 0);
  network->reachable = true;
  Seconds(20);
  EXPECT_EQ(mediationSdk->loadRequests(kRewardUnit), 0) << "nothing retries on its own";
  RequestLog log;
  ads->ShowRewardedAd("revive_time", log.Finish(), log.Fail());
  // The request that restarts loading is itself refused, since its ad has yet to arrive; a later
  // request can use it.
  EXPECT_EQ(log.failed, 1);
  EXPECT_EQ(mediationSdk->loadRequests(kRewardUnit), 1);
  RunUntil([&] { return mediation->isRewardedVideoAvailable(); });
}

TEST_F(MediationManagerTest, OfflineNetworkSettingFailsLoadsWithTheNoNetworkError) {
  InstallAnalytics();
  networkSettings.offline = true;
  Install();
  // The attempt count rises when a load fails, so it marks the moment from which the failure event
  // can be expected.
  RunUntil([&] { return mediation->interstitialRetryAttempt >= 1; });
  EXPECT_GE(CountEvents("ads_inter_fail errormsg:text=Load Fail: No network connection"), 1);
}

TEST_F(MediationManagerTest, RequestWhileAnotherIsOnScreenIsAnsweredAtOnceAndTheFirstKeepsItsActions) {
  networkSettings.rewardedSeconds = 1;
  InstallReady();
  RequestLog first, second, inter;
  ads->ShowRewardedAd("booster_drill", first.Finish(), first.Fail());
  engine.Frame(kFrame);
  ads->ShowRewardedAd("booster_screw", second.Finish(), second.Fail());
  // The second request is refused at once, without replacing the actions stored for the first.
  EXPECT_EQ(second.failed, 1);
  ads->_timeWatchAds = ads->timeWatchAds;  // let the interstitial pass the capping test
  ads->_timeWatchAdsInter = ads->timeWatchAdsInter;
  ads->ShowInterstitial("try_again", inter.Finish());
  Frames(2);
  EXPECT_EQ(inter.finished, 1) << "the interstitial cannot display over the rewarded ad";
  rt::Ref<rt::FullScreenAdView> view = mediationSdk->showingAd();
  RunUntil([&] { return view->rewardEarned(); });
  Tap(view->closeButton());
  // The close answers the first request alone, which shows that neither the refused rewarded
  // request nor the failed interstitial touched its stored actions or its reward.
  EXPECT_EQ(first.finished, 1);
  EXPECT_EQ(first.failed, 0);
  EXPECT_EQ(second.finished, 0);
}

TEST_F(MediationManagerTest, RewardedFunnelIsReportedToAnalyticsAndAttributionInOrder) {
  InstallAnalytics();
  networkSettings.rewardedSeconds = 1;
  InstallReady();
  // The banner reports an impression of its own. Waiting for it here keeps that report out of the
  // range compared below.
  RunUntil([&] { return mediationSdk->shownView(kBannerUnit) != nullptr; });
  Frames(1);  // the banner's own impression is reported
  const size_t eventsBefore = Events().size();
  const size_t attributionBefore = AttributionLines().size();

  RequestLog log;
  ads->ShowRewardedAd("claim_win_skin", log.Finish(), log.Fail());
  rt::Ref<rt::FullScreenAdView> view = mediationSdk->showingAd();
  RunUntil([&] { return view && view->rewardEarned(); });
  Tap(view->closeButton());

  std::vector<std::string> funnel;
  const std::vector<std::string> events = Events();
  // Keeps the name up to the first space. For an event without parameters, find returns npos and
  // substr keeps the whole text.
  for (size_t i = eventsBefore; i < events.size(); ++i) funnel.push_back(events[i].substr(0, events[i].find(' ')));
  const std::vector<std::string> expected = {"ads_reward_click", "ads_reward_show",  "ad_revenue_pain",
                                             "ad_impression_zut", "ad_impression_d7", "ads_reward_complete"};
  // The revenue and impression events must fall between show and complete, so a change in the
  // order of the callbacks fails here even if every event is still sent.
  EXPECT_EQ(funnel, expected);
  EXPECT_EQ(events[eventsBefore], "ads_reward_click placement:text=claim_win_skin");

  std::vector<std::string> attribution;
  const std::vector<rt::Json> lines = AttributionLines();
  for (size_t i = attributionBefore; i < lines.size(); ++i) {
    // A line can hold an event, a revenue record or neither, and both kinds go into one list so
    // that their relative order is checked too.
    if (lines[i].contains("event")) attribution.push_back(lines[i]["event"].get<std::string>());
    if (lines[i].contains("ad_revenue"))
      attribution.push_back(lines[i]["ad_revenue"]["network"].get<std::string>() + "/" +
                            lines[i]["ad_revenue"]["mediation_network"].dump());
  }
  // One ad gives two displayed events and two revenue records, the latter told apart by network
  // name and mediation number. The number is dumped as JSON text, so a value of 2 reads
  // localmed/2.
  const std::vector<std::string> expectedAttribution = {
      "af_rewarded_ad_eligible", "af_rewarded_displayed", "af_rewarded_displayed", "localmed/2", "localmed1/3",
      "af_rewarded_ad_completed"};
  EXPECT_EQ(attribution, expectedAttribution);
}

TEST_F(MediationManagerTest, ConsentFormFollowsThePrivacyOptionsStatus) {
  networkSettings.privacyOptions = rt::PrivacyOptionsStatus::Required;
  networkSettings.consentGeography = rt::ConsentGeography::Gdpr;
  InstallReady();
  EXPECT_TRUE(mediation->IsConsentForm());
  mediation->LoadAndShowCmpFlow();
  Frames(1);
  ASSERT_NE(mediationSdk->consentDialog(), nullptr);
  Tap(mediationSdk->consentDialog()->transform().Find("Panel/Accept")->gameObject().GetComponent<rt::Button>());
  EXPECT_EQ(mediationSdk->hasUserConsent(), std::optional<bool>(true));
  // The answer follows the current status of the network: changing the setting flips it without
  // another install, even though consent has already been given.
  mediationSdk->network().settings().privacyOptions = rt::PrivacyOptionsStatus::NotRequired;
  EXPECT_FALSE(mediation->IsConsentForm());
}

}  // namespace
}  // namespace boltfall::test
