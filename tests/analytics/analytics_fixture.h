// A running engine with the analytics, remote-configuration and attribution SDKs installed over a
// temporary data folder, and an AnalyticsManager in the scene.
#pragma once
#include <gtest/gtest.h>

#include <fstream>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_settings.h"
#include "runtime/core/engine.h"
#include "sdk/analytics_sdk.h"
#include "sdk/attribution_sdk.h"
#include "sdk/remote_config.h"
#include "sdk/sdk_services.h"
#include "tests/sdk/event_log_lines.h"

namespace boltfall::test {

class AnalyticsFixture : public ::testing::Test {
 protected:
  AnalyticsFixture() {
    settings.analyticsEventLog = "analytics.jsonl";
    settings.attributionEventLog = "attribution.jsonl";
    settings.remoteConfigSource = folder.path() / "remote.json";
    settings.adPlatform = "LocalMediation";
    engine.services().clock = std::make_shared<rt::test::StillClock>(1718020800);
  }

  // Installs the SDKs and adds the manager (Awake runs; Start waits for the first frame).
  AnalyticsManager& Install() {
    InstallAnalyticsServices(engine, settings, folder.path());
    AnalyticsManager* manager = engine.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    manager->isDevelopmentBuild = settings.developmentBuild;
    manager->adPlatform = settings.adPlatform;
    return *manager;
  }

  void WriteRemoteValues(const std::string& json) { std::ofstream(settings.remoteConfigSource) << json; }

  // Every analytics event written so far, in the compact form of EventText.
  std::vector<std::string> Events() {
    engine.system<rt::SdkServices>().analytics->Flush();
    return rt::test::EventTexts(folder.path() / settings.analyticsEventLog);
  }
  std::vector<rt::Json> AttributionLines() {
    engine.system<rt::SdkServices>().attribution->Flush();
    return rt::test::ReadJsonLines(folder.path() / settings.attributionEventLog);
  }

  // Lets the SDK threads finish what they were asked, then runs one frame, which hands their
  // answers to the main thread.
  void SettleAndFrame() {
    if (auto& a = engine.system<rt::SdkServices>().analytics) a->Flush();
    if (auto& r = engine.system<rt::SdkServices>().remoteConfig) r->WaitForPendingWork();
    engine.Frame(1 / 60.f);
  }

  rt::test::TempFolder folder;  // outlives the engine, whose SDKs write into it
  AnalyticsSettings settings;
  rt::Engine engine;
};

}  // namespace boltfall::test
