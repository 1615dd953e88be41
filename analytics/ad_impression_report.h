// The ad-impression report of interstitial, rewarded and banner revenue: sent to the analytics SDK
// as "ad_impression_zut" and then "ad_impression_d7", in every build (development builds too).
#pragma once
#include <string>

namespace rt {
class AnalyticsSdk;
}

namespace boltfall {

struct AdImpression {
  std::string adPlatform;  // the mediation provider (settings), sent in lower case
  std::string adSource;    // the ad info's network name
  std::string adUnitName;  // the ad unit id
  std::string adFormat;    // the ad info's format
  double value = 0;        // revenue, US dollars
};

// The configured mediation provider as every revenue event sends it: in lower case.
std::string AdPlatformLabel(const std::string& configured);

// Errors of the SDK are logged, never thrown.
void ReportAdImpression(rt::AnalyticsSdk& sdk, const AdImpression& impression);

}  // namespace boltfall
