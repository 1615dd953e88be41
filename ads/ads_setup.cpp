/*
 * Builds the advertising part of the scene: it creates both SDKs from the same network settings,
 * adds the three managers to one object and copies the account data into them. Nothing is started
 * here; AdsManager::Start later sets up mediation, and AdsManager::StartAds the app-open side.
 */
#include "ads/ads_setup.h"

#include "ads/ads_manager.h"
#include "ads/app_open_ads_manager.h"
#include "ads/mediation_manager.h"
#include "sdk/app_open_sdk.h"
#include "sdk/mediation_sdk.h"

namespace boltfall {

void AddAdManagers(rt::Engine& engine, rt::GameObject& managers, const AdsSettings& settings,
                   rt::GameObject* panelBlockControl) {
  // Both SDKs are created first, so that their pointers are ready to assign to the managers below.
  rt::MediationSdk* mediationSdk = rt::CreateMediationSdk(engine, settings.network);
  rt::AppOpenAdSdk* appOpenSdk = rt::CreateAppOpenAdSdk(engine, settings.network);
  engine.BeginBuild();
  auto* ads = managers.AddComponent<AdsManager>();
  ads->isMkt = settings.marketingBuild;
  // These three are starting values, which AdsManager::ApplyRemoteConfig overwrites when remote
  // values arrive.
  ads->winBeforeInterTarget = settings.winBeforeInterTarget;
  ads->loseBeforeInterTarget = settings.loseBeforeInterTarget;
  ads->interStartLevel = settings.interStartLevel;
  // A null panel is accepted because the block and unlock methods test it before use.
  ads->panelBlockControl = panelBlockControl;

  auto* mediation = managers.AddComponent<MediationManager>();
  mediation->sdk = mediationSdk;
  // IDs for both platforms are copied along with the flag, so the choice between them is left to
  // the mediation manager.
  mediation->isIOS = settings.isIOS;
  mediation->MediationSdkKey = settings.mediationSdkKey;
  mediation->InterstitialAdUnitId = settings.interstitialAdUnitId;
  mediation->RewardedAdUnitId = settings.rewardedAdUnitId;
  mediation->BannerAdUnitId = settings.bannerAdUnitId;
  mediation->InterstitialAdUnitId_IOS = settings.interstitialAdUnitIdIOS;
  mediation->RewardedAdUnitId_IOS = settings.rewardedAdUnitIdIOS;
  mediation->BannerAdUnitId_IOS = settings.bannerAdUnitIdIOS;
  mediation->mrecAdUnitId = settings.mrecAdUnitId;
  mediation->attributionNetworkLabel = settings.attributionNetworkLabel;

  auto* appOpen = managers.AddComponent<AppOpenAdsManager>();
  // A null pointer here would not stop the game: Setup and the load methods log the error and
  // return.
  appOpen->sdk = appOpenSdk;
  appOpen->AD_UNIT_ID = settings.appOpenAdUnitId;
  appOpen->BANNER_AD_UNIT_ID = settings.appOpenBannerAdUnitId;
  engine.EndBuild();
}

}  // namespace boltfall
