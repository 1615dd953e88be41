// The board's ways into advertising, through the real ad managers and the simulated ad network:
// the ads-hole offer (a watched rewarded ad opens the hole for moves; an ad that never comes leaves
// it closed and the game playable again) and the win that counts toward the next interstitial.
#include "ads/ads_manager.h"
#include "ads/ads_settings.h"
#include "ads/ads_setup.h"
#include "ads/mediation_manager.h"
#include "runtime/ui/ui_button.h"
#include "runtime/ui/ui_rect_transform.h"
#include "screens/ui_manager.h"
#include "sdk/ad_views.h"
#include "sdk/mediation_sdk.h"
#include "tests/puzzle/board_fixture.h"

namespace boltfall::test {
namespace {

constexpr int kAdsHole = 2;
constexpr int kFreeHole = 3;
constexpr float kRewardedSeconds = 1;  // a short watch keeps the test quick
constexpr float kScrewDownSeconds = 0.5f;  // a put-back screw is down and tappable at its hole again

// One plate on two screws, an ads hole and a free hole below it.
std::string AdsHoleLevel() {
  return LevelJson(
      "[{\"x\": -1.2, \"y\": 0.5, \"screw\": true}, {\"x\": 1.2, \"y\": 0.5, \"screw\": true},"
      " {\"x\": -1.2, \"y\": -1.5, \"adsHole\": true}, {\"x\": 1.2, \"y\": -1.5}]",
      {Capsule(0, 0.5, 3.04f, 0, 0, "[[-1.2, 0], [1.2, 0]]")});
}

struct OfferCase {
  const char* preset;  // the simulated network
  bool lifted;         // a screw is lifted when the ads hole is tapped
  bool opens;          // the ad is watched through and the hole opens
};

class AdBoardTest : public BoardFixture {
 protected:
  // The ad managers as the loading scene keeps them, over the shipped ad settings.
  void InstallAds(const std::string& preset) {
    AdsSettings settings = LoadAdsSettings(SourceDir() + "/data/config/ads.json");
    ApplyAdNetworkOverrides(settings.network,
                            "preset=" + preset + ",initLatency=0.1,minLoadLatency=0.1,maxLoadLatency=0.1,rewardedSeconds=" +
                                std::to_string(kRewardedSeconds),
                            "test");
    rt::GameObject* managers = engine.CreateObject("AdManagers");
    engine.DontDestroyOnLoad(managers);
    AddAdManagers(engine, *managers, settings);
  }

  rt::FullScreenAdView* ShowingAd() { return MediationManager::Ins->sdk->showingAd(); }
  bool InputBlocked() { return UIManager::Ins().objBlockInput->activeSelf(); }

  void TapButton(rt::Button& button) {
    auto* rect = button.gameObject().GetComponent<rt::RectTransform>();
    const rt::Vec2 centre = rect->LocalToScreen().Apply(rect->rect().Center());
    engine.input().QueuePointerDown(centre);
    Frames(1);
    engine.input().QueuePointerUp(centre);
    Frames(1);
  }

  // Watches the ad on screen past its reward, then closes it.
  void WatchThrough() {
    rt::Ref<rt::FullScreenAdView> ad = ShowingAd();
    ASSERT_TRUE(ad);
    Seconds(kRewardedSeconds + 0.5f);
    ASSERT_TRUE(ad && ad->canClose());
    TapButton(*ad->closeButton());
    Frames(2);
  }
};

class AdsHoleOfferTest : public AdBoardTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(AdsHoleOfferTest, WatchedAdOpensTheHoleAndAMissingOneResumesPlay) {
  const OfferCase c = GetParam();
  InstallAds(c.preset);
  Open({AdsHoleLevel()});
  Seconds(1);  // the SDK starts and the first rewarded load answers
  ASSERT_EQ(MediationManager::Ins->isRewardedVideoAvailable(), std::string(c.preset) != "never-fill");
  ASSERT_TRUE(hole(kAdsHole).adsHole);

  if (c.lifted) {
    TapHole(0);
    Frames(3);
    ASSERT_TRUE(play().isClick);
  }
  TapHole(kAdsHole);
  if (c.opens) {
    ASSERT_NE(ShowingAd(), nullptr) << "the offer shows a rewarded ad";
    EXPECT_TRUE(form().isPauseGame) << "the game waits for the ad";
    EXPECT_TRUE(InputBlocked());
    EXPECT_TRUE(hole(kAdsHole).hasAdsHole) << "nothing is granted before the ad ends";
    WatchThrough();
  } else {
    Seconds(0.5f);
    EXPECT_EQ(ShowingAd(), nullptr);
  }

  EXPECT_FALSE(form().isPauseGame) << "the game resumes either way";
  EXPECT_FALSE(InputBlocked());
  EXPECT_EQ(hole(kAdsHole).hasAdsHole, !c.opens);
  EXPECT_EQ(bool(hole(kAdsHole).adsHole), !c.opens) << "the marker leaves with the lock";
  if (c.lifted && c.opens) {
    EXPECT_FALSE(play().currentScrew) << "the lifted screw was put back";
  }

  // The player carries on once a put-back screw is down: the opened hole takes a screw like any
  // other; a closed one does not, while the free hole still does.
  Seconds(kScrewDownSeconds);
  Move(0, kAdsHole);
  EXPECT_EQ(hole(kAdsHole).hasScrew, c.opens);
  EXPECT_EQ(hole(0).hasScrew, !c.opens);
  if (!c.opens) {
    Seconds(0.5f);  // the second offer fails as the first did
    ASSERT_FALSE(form().isPauseGame);
    play().ResetScrew();
    Seconds(kScrewDownSeconds);
    Move(0, kFreeHole);
    EXPECT_TRUE(hole(kFreeHole).hasScrew);
    EXPECT_FALSE(hole(0).hasScrew);
  }
}

TEST_F(AdBoardTest, AWinMakesTheNextInterstitialDue) {
  InstallAds("always-fill");
  Open({TwoScrewLevel()});
  Seconds(1);
  AdsManager& ads = *AdsManager::Ins;
  ASSERT_EQ(ads.winBeforeInterTarget, 1) << "the shipped capping";
  ads._timeWatchAdsInter = 0;  // only an outcome can make it due now
  ASSERT_FALSE(ads.IsInterstitialDue());
  Move(0, 2);
  Move(1, 0, 3);
  ASSERT_EQ(manager().outcome, LevelOutcome::Won);
  EXPECT_EQ(ads.winBeforeInter, 1);
  EXPECT_EQ(ads.loseBeforeInter, 0);
  EXPECT_TRUE(ads.IsInterstitialDue());
}

INSTANTIATE_TEST_SUITE_P(Networks, AdsHoleOfferTest,
                         ::testing::Values(OfferCase{"always-fill", false, true}, OfferCase{"always-fill", true, true},
                                           OfferCase{"never-fill", true, false}, OfferCase{"fail-display", false, false}),
                         [](const ::testing::TestParamInfo<OfferCase>& info) {
                           std::string name = std::string(info.param.preset) + (info.param.lifted ? "_lifted" : "_idle");
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace boltfall::test
