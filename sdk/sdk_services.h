// The reporting and tuning SDKs of one engine. They need the player's data folder, so they start
// empty and the game installs them at start (empty: events are dropped, fetches fail).
#pragma once
#include <memory>

#include "runtime/core/engine_system.h"
#include "sdk/analytics_sdk.h"
#include "sdk/attribution_sdk.h"
#include "sdk/remote_config.h"

namespace rt {

struct SdkServices : EngineSystem {
  std::shared_ptr<AnalyticsSdk> analytics;
  std::shared_ptr<RemoteConfig> remoteConfig;
  std::shared_ptr<AttributionSdk> attribution;
};

}  // namespace rt
