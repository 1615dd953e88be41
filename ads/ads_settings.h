// Account and network settings of the two ad SDKs, read from data/config/ads.json:
//   {"mediationSdkKey": "<86 letters, digits, - or _>", "isIOS": false, "marketingBuild": false,
//    "adUnits": {"interstitial", "rewarded", "banner", "interstitialIOS", "rewardedIOS", "bannerIOS",
//                "mrec": "<16 lower-case hex digits>"},
//    "appOpen": {"adUnitId", "bannerAdUnitId": "adunit-pub-<16 digits>/<10 digits>"},
//    "attributionNetworkLabel": "...", "capping": {"winBeforeInterTarget", "loseBeforeInterTarget",
//    "interStartLevel"}, "network": {<AdNetworkSettings fields>}}
// The simulated network can be changed for one run by overrides "key=value,key=value" (same keys
// as "network", plus "preset" = always-fill | never-fill | fail-display | offline) from the
// command line (--ads) and the environment (BOLTFALL_ADS); the command line is applied last.
#pragma once
#include <filesystem>
#include <string>

#include "sdk/ad_network.h"

namespace boltfall {

struct AdsSettings {
  std::string mediationSdkKey;
  bool isIOS = false;
  bool marketingBuild = false;  // AdsManager.isMkt
  std::string interstitialAdUnitId, rewardedAdUnitId, bannerAdUnitId;
  std::string interstitialAdUnitIdIOS, rewardedAdUnitIdIOS, bannerAdUnitIdIOS;
  std::string mrecAdUnitId;
  std::string appOpenAdUnitId, appOpenBannerAdUnitId;
  std::string attributionNetworkLabel;  // monetisation network named in attribution revenue reports
  int winBeforeInterTarget = 0, loseBeforeInterTarget = 0, interStartLevel = 0;
  rt::AdNetworkSettings network;
};

// Throws rt::DataError naming the file and the field.
AdsSettings LoadAdsSettings(const std::filesystem::path& file);

// Applies "key=value,key=value" to the network settings; source names the text in errors
// ("--ads", "BOLTFALL_ADS"). Throws std::invalid_argument for an unknown key or a bad value.
void ApplyAdNetworkOverrides(rt::AdNetworkSettings& network, const std::string& overrides, const std::string& source);

// The environment's BOLTFALL_ADS, then the command line's text (may be empty).
void ApplyAdNetworkOverridesFromEnvironment(rt::AdNetworkSettings& network, const std::string& commandLine);

}  // namespace boltfall
