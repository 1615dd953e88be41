/*
 * Reads the ad and analytics settings and adds the managers that use them to one object.
 */
#include "scenes/sdk_managers.h"

#include "ads/ads_settings.h"
#include "ads/ads_setup.h"
#include "analytics/analytics_manager.h"
#include "analytics/analytics_settings.h"

namespace boltfall {

void AddSdkManagers(rt::Engine& engine, rt::GameObject& managers, const std::filesystem::path& configDir) {
  AdsSettings ads = LoadAdsSettings(configDir / "ads.json");
  ApplyAdNetworkOverridesFromEnvironment(ads.network, "");
  // Loaded before the first manager is added, so a bad file throws while the object is still
  // unchanged.
  const AnalyticsSettings analytics = LoadAnalyticsSettings(configDir / "analytics.json");
  AddAdManagers(engine, managers, ads);
  auto* analyticsManager = managers.AddComponent<AnalyticsManager>();
  analyticsManager->isDevelopmentBuild = analytics.developmentBuild;
  analyticsManager->adPlatform = analytics.adPlatform;
}

}  // namespace boltfall
