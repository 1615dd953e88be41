/*
 * Builds one parameter list from an ad's revenue data and logs it under two event names,
 * containing SDK errors.
 */
#include "analytics/ad_impression_report.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

#include "sdk/analytics_sdk.h"

namespace boltfall {

std::string AdPlatformLabel(const std::string& configured) {
  std::string label = configured;
  // The unsigned char parameter matters: std::tolower is undefined for negative char values. "AbC"
  // becomes "abc".
  std::transform(label.begin(), label.end(), label.begin(), [](unsigned char c) { return std::tolower(c); });
  return label;
}

void ReportAdImpression(rt::AnalyticsSdk& sdk, const AdImpression& impression) {
  using P = rt::AnalyticsParameter;
  const std::vector<P> parameters = {
      P::Text("ad_platform", AdPlatformLabel(impression.adPlatform)),         P::Text("ad_source", impression.adSource),
      P::Text("ad_unit_name", impression.adUnitName), P::Text("ad_format", impression.adFormat),
      P::Decimal("value", impression.value),    P::Text("currency", "USD")};
  try {
    // Both events share one try block, so if this call throws, the second is not sent.
    sdk.LogEvent("ad_impression_zut", parameters);
    sdk.LogEvent("ad_impression_d7", parameters);
  } catch (const std::exception& e) {
    spdlog::error("Ad impression report: {}", e.what());
  }
}

}  // namespace boltfall
