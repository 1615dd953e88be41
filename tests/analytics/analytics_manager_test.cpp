/*
 * Runs an AnalyticsManager in a live engine and checks that later copies of it and of AdsManager
 * give way to the first, and which user properties reach the analytics log. The property tests ask
 * for the properties before the first frame, step the engine until the SDK is ready, then read the
 * log file back. Settings have to be changed before Install, which passes them to the services and
 * the manager.
 */
#include "analytics/analytics_manager.h"

#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "save/data_manager.h"
#include "sdk/sdk_services.h"
#include "tests/analytics/analytics_fixture.h"

namespace boltfall {
namespace {

class AnalyticsManagerTest : public test::AnalyticsFixture {
 protected:
  std::vector<rt::Json> UserProperties() {
    // Without the flush, events still queued in the SDK would be missing from the file.
    engine.system<rt::SdkServices>().analytics->Flush();
    std::vector<rt::Json> out;
    for (rt::Json& line : rt::test::ReadJsonLines(folder.path() / settings.analyticsEventLog))
      if (line.contains("user_property")) out.push_back(line);
    return out;
  }
};

TEST_F(AnalyticsManagerTest, FirstInstanceStaysAcrossScenesAndASecondRemovesItself) {
  engine.scenes().Register("Game", [](rt::Engine& e) {
    e.CreateObject("Analytics again")->AddComponent<AnalyticsManager>();
    e.CreateObject("Ads again")->AddComponent<AdsManager>();
  });
  AnalyticsManager& analytics = Install();
  AdsManager* ads = engine.CreateObject("Ads")->AddComponent<AdsManager>();
  engine.scenes().LoadScene("Game");
  // The Game scene creates a second pair of managers; by the end of this frame both must be gone.
  engine.Frame(1 / 60.f);
  EXPECT_EQ(AnalyticsManager::Ins.get(), &analytics);
  EXPECT_EQ(AdsManager::Ins.get(), ads);
  EXPECT_EQ(engine.FindObjectsOfType<AnalyticsManager>().size(), 1u);
  EXPECT_EQ(engine.FindObjectsOfType<AdsManager>().size(), 1u);
}

TEST_F(AnalyticsManagerTest, UserPropertiesComeFromThePlayerRecordOnceTheSdkIsReady) {
  DataManager* data = engine.CreateObject("Data")->AddComponent<DataManager>();
  data->dataSaved.timeInstall = 19880;
  // retent_type is the difference of the two day numbers, 19893 - 19880 = 13; days_played is
  // reported as stored.
  data->dataSaved.timeLastOpen = 19893;
  data->dataSaved.daysPlayed = 6;
  WriteRemoteValues("{}");
  AnalyticsManager& analytics = Install();
  analytics.OnSetUserProperty();
  EXPECT_TRUE(UserProperties().empty());  // waits for the dependency check

  engine.Frame(1 / 60.f);
  // The frame before began the dependency check; this one delivers its answer, which releases the
  // request made above.
  SettleAndFrame();
  ASSERT_TRUE(analytics.analyticsReady);
  std::vector<rt::Json> props = UserProperties();
  ASSERT_EQ(props.size(), 2u);
  EXPECT_EQ(props[0].at("user_property"), "retent_type");
  EXPECT_EQ(props[0].at("value"), "13");
  EXPECT_EQ(props[1].at("user_property"), "days_played");
  EXPECT_EQ(props[1].at("value"), "6");
}

TEST_F(AnalyticsManagerTest, DevelopmentBuildSetsNoUserProperties) {
  settings.developmentBuild = true;
  engine.CreateObject("Data")->AddComponent<DataManager>();
  AnalyticsManager& analytics = Install();
  analytics.OnSetUserProperty();
  engine.Frame(1 / 60.f);
  SettleAndFrame();
  // Proves that the empty list comes from the build type and not from an SDK that never became
  // ready.
  ASSERT_TRUE(analytics.analyticsReady);
  EXPECT_TRUE(UserProperties().empty());
}

}  // namespace
}  // namespace boltfall
