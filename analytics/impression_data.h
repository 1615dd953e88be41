// One paid advertisement impression, as the mediation adapter reports rewarded and MREC revenue.
#pragma once
#include <string>

namespace boltfall {

struct ImpressionData {
  std::string CountryCode;       // country code of the mediation SDK's configuration
  std::string NetworkName;       // the ad network that served the ad
  std::string AdUnitIdentifier;
  std::string Placement;         // the SDK's placement, may be empty
  double Revenue = 0;            // US dollars
  std::string AdFormat;          // "video_reward" or "Mrec"
};

}  // namespace boltfall
