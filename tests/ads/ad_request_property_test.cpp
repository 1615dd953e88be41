// Property: whatever the order of requests, taps, trips to the background and network trouble,
// every interstitial request runs its completion exactly once and every rewarded request runs
// exactly one of its finish or fail actions exactly once.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "tests/ads/ads_fixture.h"

namespace boltfall::test {
namespace {

constexpr int kSequences = 2000;
constexpr int kMaxStepsPerSequence = 12;
constexpr float kDrainSeconds = 20;  // enough for the slowest ad and any retry to settle

// Derives from AdsWorld and not from the gtest fixture, so that one test can build a fresh engine
// and managers for each seed.
class AdRequestProperty : public AdsWorld {
 public:
  // Outcomes over all runs, to show that every path was taken.
  struct Tally {
    int requests = 0, rewardedFinished = 0, rewardedFailed = 0, interstitialsDeferred = 0;
  };
  // One random run; returns a description of the first broken request, or "".
  std::string RunSequence(uint32_t seed, Tally& tally) {
    // Every random choice of the scenario comes from this generator or from the network seeded
    // below, so a reported seed identifies the run; an added or reordered draw changes all later
    // ones.
    std::mt19937 random(seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

    // Must be set before Install, which creates both SDKs from these settings.
    networkSettings.seed = seed;
    networkSettings.fillRate = 0.6f;
    networkSettings.loadErrorRate = 0.15f;
    networkSettings.displayFailureRate = 0.2f;
    networkSettings.minLoadLatency = 0;
    networkSettings.maxLoadLatency = 0.3f;
    networkSettings.initLatency = std::uniform_real_distribution<float>(0, 0.3f)(random);
    networkSettings.interstitialSeconds = 0.1f;
    networkSettings.rewardedSeconds = std::uniform_real_distribution<float>(0.05f, 0.3f)(random);
    networkSettings.appOpenSeconds = 0.1f;
    sessionStartAOA = chance(0.5);
    level = pick(4);
    Install();
    // Set after Install, which creates the manager and assigns its own win target. At 0.2 s a
    // capping clock runs out in about 12 frames, so even short sequences get past the cap.
    ads->timeWatchAds = ads->timeWatchAdsInter = 0.2f;
    ads->AOAWaitTime = 0.3f;
    ads->winBeforeInterTarget = 1 + pick(2);

    struct Request {
      bool rewarded;
      // Finish and Fail capture the log's address. Held by pointer, the log stays put while the
      // Request is copied into the vector and the vector grows.
      std::shared_ptr<RequestLog> log = std::make_shared<RequestLog>();
    };
    std::vector<Request> requests;
    const int steps = 1 + pick(kMaxStepsPerSequence);
    for (int step = 0; step < steps; ++step) {
      // Nine equally likely draws: two for interstitials, two for rewarded ads, one for each other
      // action.
      switch (pick(9)) {
        case 0:
        case 1: {
          Request r{false};
          if (chance(0.5)) ads->ShowInterstitial("try_again", r.log->Finish());
          else ads->ShowInterstitialWin("win_level", r.log->Finish());
          requests.push_back(r);
          // A refused request completes inside the call, so a zero here means that its completion
          // is still to come.
          if (r.log->finished == 0) ++tally.interstitialsDeferred;  // passed the gates
          break;
        }
        case 2:
        case 3: {
          Request r{true};
          ads->ShowRewardedAd("booster_drill", r.log->Finish(), r.log->Fail());
          requests.push_back(r);
          break;
        }
        case 4:
          if (rt::FullScreenAdView* v = mediationSdk->showingAd(); v && v->canClose()) Tap(v->closeButton());
          else if (rt::FullScreenAdView* a = appOpenSdk->showingAd(); a && a->canClose()) Tap(a->closeButton());
          break;
        case 5:
          network->reachable = !chance(0.3);
          mediationSdk->network().settings().offline = chance(0.2);
          break;
        case 6:
          engine.NotifyPause(true);
          // The clock jumps by 0 to 39 s during the pause, without any frame running.
          clock->seconds += pick(40);
          engine.NotifyPause(false);
          break;
        case 7:
          if (chance(0.5)) ++ads->winBeforeInter;
          else ++ads->loseBeforeInter;
          data->dataSaved.level = pick(8);
          break;
        default:
          Frames(pick(30));
          break;
      }
    }
    // Let everything end: close whatever is on screen until no request is pending.
    network->reachable = true;
    // Up to about 1200 frames. Only reachability was restored above; the simulated network's
    // offline flag keeps its last value, so requests have to settle with it on too.
    for (int i = 0; i < static_cast<int>(kDrainSeconds / kFrame); ++i) {
      if (rt::FullScreenAdView* v = mediationSdk->showingAd(); v && v->canClose()) Tap(v->closeButton());
      if (rt::FullScreenAdView* a = appOpenSdk->showingAd(); a && a->canClose()) Tap(a->closeButton());
      engine.Frame(kFrame);
      // At least 32 frames run even when nothing is pending, so a late second callback would still
      // be counted.
      if (!mediation->interPending() && !mediation->rewardPending() && i > 30) break;
    }
    for (size_t i = 0; i < requests.size(); ++i) {
      const RequestLog& log = *requests[i].log;
      ++tally.requests;
      // A rewarded request with neither action counts as failed here, but the check below then
      // ends the run with an error.
      if (requests[i].rewarded) (log.finished ? tally.rewardedFinished : tally.rewardedFailed) += 1;
      const bool ok = requests[i].rewarded ? log.finished + log.failed == 1 : log.finished == 1 && log.failed == 0;
      if (!ok)
        return "seed " + std::to_string(seed) + ", request " + std::to_string(i) +
               (requests[i].rewarded ? " (rewarded)" : " (interstitial)") + ": finished " +
               std::to_string(log.finished) + ", failed " + std::to_string(log.failed);
    }
    return "";
  }
};

// Stops at the first broken seed, whose number is in the message and can be run alone to repeat
// it.
TEST(AdRequestPropertyTest, EveryRequestRunsExactlyOneActionExactlyOnce) {
  AdRequestProperty::Tally tally;
  for (uint32_t seed = 1; seed <= kSequences; ++seed) {
    AdRequestProperty run;
    ASSERT_EQ(run.RunSequence(seed, tally), "");
  }
  // Guards against a vacuous pass. A sequence averages 6.5 steps, 4 in 9 of them requests, so
  // about 5800 are expected against the 2000 asked for.
  EXPECT_GT(tally.requests, kSequences);
  EXPECT_GT(tally.rewardedFinished, 0);
  EXPECT_GT(tally.rewardedFailed, 0);
  EXPECT_GT(tally.interstitialsDeferred, 0);
}

}  // namespace
}  // namespace boltfall::test
