// The ads scene data: the shipped settings with an always-filling network bring up both SDKs,
// load the configured units and show the banner, all from the settings file.
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "ads/ads_setup.h"
#include "ads/mediation_manager.h"
#include "runtime/core/engine.h"
#include "save/data_manager.h"
#include "sdk/mediation_sdk.h"

namespace boltfall::test {
namespace {

TEST(AdsSetup, ShippedSettingsBringUpTheConfiguredUnitsAndTheBanner) {
  AdsSettings settings = LoadAdsSettings(std::filesystem::path(BOLTFALL_SOURCE_DIR) / "data/config/ads.json");
  ApplyAdNetworkOverrides(settings.network, "preset=always-fill", "test");
  rt::Engine engine(1080, 2340);
  rt::GameObject* managers = engine.CreateObject("Managers");
  engine.DontDestroyOnLoad(managers);
  managers->AddComponent<DataManager>();
  AddAdManagers(engine, *managers, settings);
  rt::MediationSdk* sdk = engine.FindObjectOfType<rt::MediationSdk>();
  ASSERT_NE(sdk, nullptr);
  auto up = [&] {
    return MediationManager::Ins->IsLoadInterstitial() && MediationManager::Ins->isRewardedVideoAvailable() &&
           sdk->shownView(settings.bannerAdUnitId) != nullptr;
  };
  for (int i = 0; i < 600 && !up(); ++i) engine.Frame(1 / 60.f);
  EXPECT_TRUE(AdsManager::Ins->_isAdsSetupDone);
  EXPECT_TRUE(sdk->IsInterstitialReady(settings.interstitialAdUnitId));
  EXPECT_TRUE(sdk->IsRewardedAdReady(settings.rewardedAdUnitId));
  EXPECT_NE(sdk->shownView(settings.bannerAdUnitId), nullptr);
  EXPECT_EQ(AdsManager::Ins->interStartLevel, settings.interStartLevel);
}

}  // namespace
}  // namespace boltfall::test
