/*
 * Checks what the attribution SDK keeps between launches and what it writes to its log. The device
 * id lives in the preference store handed to the SDK, so building a second SDK over the same store
 * plays the part of the next launch. Events and ad revenue go to a JSON-lines file, read back
 * after the SDK has been destroyed.
 */
#include "sdk/attribution_sdk.h"

#include <gtest/gtest.h>

#include <regex>

#include "runtime/io/memory_prefs.h"
#include "tests/sdk/event_log_lines.h"

namespace rt {
namespace {

class AttributionSdkTest : public ::testing::Test {
 protected:
  std::unique_ptr<AttributionSdk> Make(PreferenceStore& prefs) {
    return std::make_unique<AttributionSdk>(AttributionSdkSettings{folder_.path() / "attribution.jsonl"}, prefs,
                                            std::make_shared<test::StillClock>(1718020800));
  }
  test::TempFolder folder_;
};

TEST_F(AttributionSdkTest, DeviceIdIsMadeOncePerInstallationAndCommitted) {
  MemoryPreferenceStore install, otherInstall;
  const std::string first = Make(install)->DeviceId();
  // The shape of a random (version 4) UUID: the third group starts with 4 and the fourth with 8,
  // 9, a or b.
  EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << first;
  EXPECT_EQ(install.GetString(AttributionSdk::kDeviceIdKey, ""), first);
  EXPECT_EQ(install.flushCount, 1);

  EXPECT_EQ(Make(install)->DeviceId(), first);  // the next launch
  // Still one flush: a launch that finds an id commits nothing new.
  EXPECT_EQ(install.flushCount, 1);
  // Both stores share one log folder, so the different id shows that it comes from the store.
  EXPECT_NE(Make(otherInstall)->DeviceId(), first);
}

TEST_F(AttributionSdkTest, EventsKeepTheirMapOrderAndRevenueReportsTheirArguments) {
  MemoryPreferenceStore prefs;
  {
    // The inner scope destroys the SDK before the file is read.
    auto sdk = Make(prefs);
    sdk->LogEvent("af_tutorial_completion", {{"af_success", "True"}, {"af_tutorial_id", "7"}});
    sdk->LogEvent("af_inters_displayed");
    sdk->LogAdRevenue("local", 2, "USD", 0.0125, {{"custom", "foo"}, {"af_quantity", "1"}});
  }
  std::vector<Json> lines = test::ReadJsonLines(folder_.path() / "attribution.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].dump(), R"({"time":1718020800,"event":"af_tutorial_completion","values":{"af_success":"True","af_tutorial_id":"7"}})");
  EXPECT_EQ(lines[1].at("values").dump(), "{}");
  const Json& revenue = lines[2].at("ad_revenue");
  EXPECT_EQ(revenue.at("network"), "local");
  EXPECT_EQ(revenue.at("mediation_network"), 2);
  EXPECT_EQ(revenue.at("currency"), "USD");
  EXPECT_DOUBLE_EQ(revenue.at("revenue").get<double>(), 0.0125);
  // "custom" before "af_quantity" is not alphabetical, so sorted keys would fail here.
  EXPECT_EQ(revenue.at("parameters").dump(), R"({"custom":"foo","af_quantity":"1"})");
}

}  // namespace
}  // namespace rt
