// Scene data of advertising: the two simulated SDKs and the three ad managers, configured from the
// ads settings, on the loading scene's kept managers object.
#pragma once
#include "ads/ads_settings.h"
#include "runtime/core/engine.h"

namespace boltfall {

// Adds AdsManager, MediationManager and AppOpenAdsManager to `managers` (a kept object) and creates
// both SDKs over settings.network. panelBlockControl may be null (no input-blocking panel).
void AddAdManagers(rt::Engine& engine, rt::GameObject& managers, const AdsSettings& settings,
                   rt::GameObject* panelBlockControl = nullptr);

}  // namespace boltfall
