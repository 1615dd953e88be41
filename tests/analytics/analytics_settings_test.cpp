/*
 * Loads the settings file kept in the source tree and proves it usable from end to end, then
 * spoils one field at a time and checks that loading refuses it with a message that locates the
 * mistake. The first test takes the settings through installation to a fetch whose values go to an
 * AdsManager. The second starts from the same shipped file, so only the altered member can be at
 * fault.
 */
#include "analytics/analytics_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "ads/ads_manager.h"
#include "runtime/core/log.h"
#include "runtime/io/json_read.h"
#include "sdk/sdk_services.h"
#include "tests/analytics/analytics_fixture.h"

namespace boltfall {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(BOLTFALL_SOURCE_DIR) / "data/config/analytics.json";

TEST(AnalyticsSettingsTest, ShippedSettingsLoadAndTheirRemoteValuesApplyCleanly) {
  AnalyticsSettings s = LoadAnalyticsSettings(kShipped);
  EXPECT_FALSE(s.developmentBuild);
  EXPECT_TRUE(std::filesystem::exists(s.remoteConfigSource)) << s.remoteConfigSource;

  rt::test::TempFolder folder;
  rt::Engine engine;
  InstallAnalyticsServices(engine, s, folder.path());
  engine.CreateObject("Ads")->AddComponent<AdsManager>();
  AnalyticsManager* analytics = engine.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
  rt::LogCapture capture;
  std::optional<bool> fetched;
  analytics->fetch([&](bool ok) { fetched = ok; });
  engine.system<rt::SdkServices>().remoteConfig->WaitForPendingWork();
  // The handler runs in this frame, not on the SDK's thread, so fetched is still empty before it.
  engine.Frame(1 / 60.f);
  EXPECT_EQ(fetched, std::optional<bool>(true));
  // A true answer only says that the fetch worked; a value that could not be applied shows up in
  // the log alone.
  EXPECT_EQ(capture.Count("Error RefrectProperties"), 0);
}

TEST(AnalyticsSettingsTest, BadFieldsAreNamedWithTheFile) {
  const std::pair<const char*, const char*> cases[] = {
      {R"("developmentBuild": "no")", "developmentBuild"},
      {R"("analyticsEventLog": "../outside.jsonl")", "analyticsEventLog"},
      {R"("attributionEventLog": "/tmp/attribution.jsonl")", "attributionEventLog"},
      {R"("remoteConfigSource": "")", "remoteConfigSource"},
      {R"("adPlatform": "")", "adPlatform"},
  };
  rt::test::TempFolder folder;
  const auto file = folder.path() / "analytics.json";
  for (const auto& [member, field] : cases) {
    SCOPED_TRACE(member);
    rt::Json doc = rt::ReadJsonFile(kShipped.string());
    // Braces turn the fragment into a document of one member, which then overwrites the shipped
    // value of the same key.
    rt::Json bad = rt::ParseJson(std::string("{") + member + "}", "case");
    for (auto& [key, value] : bad.items()) doc[key] = value;
    std::ofstream(file) << doc.dump();
    try {
      LoadAnalyticsSettings(file);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const rt::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace boltfall
