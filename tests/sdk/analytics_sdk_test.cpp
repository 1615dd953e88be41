/*
 * Drives the analytics SDK against a log in a temporary folder and reads the file back as JSON
 * lines. Events are queued by the test's thread and become readable after a Flush or once the SDK
 * is destroyed, so each test that reads the log does one of these first. The other tests cover the
 * dependency check, which answers on another thread, and a disk that refuses every write.
 */
#include "sdk/analytics_sdk.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "runtime/core/log.h"
#include "tests/sdk/event_log_lines.h"

namespace rt {
namespace {

class AnalyticsSdkTest : public ::testing::Test {
 protected:
  // The clock stands still, so the time in a line can be compared exactly.
  std::unique_ptr<AnalyticsSdk> Make(std::filesystem::path log, bool enabled = true) {
    return std::make_unique<AnalyticsSdk>(AnalyticsSdkSettings{enabled, std::move(log)},
                                          std::make_shared<test::StillClock>(1718020800));
  }
  // The events folder is not made here, so the SDK has to create it before the log can be written.
  std::filesystem::path LogPath() const { return folder_.path() / "events" / "analytics.jsonl"; }
  // Each test holds its SDK in a local, which is destroyed before the fixture removes this folder.
  test::TempFolder folder_;
};

TEST_F(AnalyticsSdkTest, WritesEventsAndPropertiesAsJsonLinesInCallOrder) {
  auto sdk = Make(LogPath());
  sdk->LogEvent("level_complete", {AnalyticsParameter::Text("level", "3"), AnalyticsParameter::Integer("duration", 41),
                                   AnalyticsParameter::Decimal("value", 0.25)});
  sdk->SetUserProperty("days_played", "4");
  sdk->LogEvent("ads_inter_load");
  sdk->Flush();

  std::vector<Json> lines = test::ReadJsonLines(LogPath());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].at("time"), 1718020800);
  EXPECT_EQ(test::EventText(lines[0]), "level_complete level:text=3 duration:integer=41 value:decimal=0.25");
  // EventText prints the number 41 and the string "41" alike, so the JSON type needs its own
  // check.
  EXPECT_TRUE(lines[0]["parameters"][1]["value"].is_number_integer());
  // A property line has no "event" key, and EventText would throw on it.
  EXPECT_EQ(lines[1].at("user_property"), "days_played");
  EXPECT_EQ(lines[1].at("value"), "4");
  EXPECT_EQ(test::EventText(lines[2]), "ads_inter_load");
}

TEST_F(AnalyticsSdkTest, EveryQueuedEventReachesTheFileWhenTheSdkIsDestroyed) {
  constexpr int kEvents = 3000;
  {
    auto sdk = Make(LogPath());
    for (int i = 0; i < kEvents; ++i) sdk->LogEvent("e", {AnalyticsParameter::Integer("i", i)});
  }  // no Flush: a normal quit destroys the SDK
  std::vector<std::string> events = test::EventTexts(LogPath());
  ASSERT_EQ(events.size(), size_t{kEvents});
  // The count shows that nothing was lost, and the last line, "e i:integer=2999", that the end of
  // the queue was written too.
  EXPECT_EQ(events.back(), "e i:integer=" + std::to_string(kEvents - 1));
}

TEST_F(AnalyticsSdkTest, TextThatIsNotUtf8IsReplacedNotFatal) {
  auto sdk = Make(LogPath());
  // The byte 0xFF cannot occur in valid UTF-8. The line must still be written and parse as JSON;
  // what stands in for the byte is not checked.
  sdk->LogEvent("button_press", {AnalyticsParameter::Text("buttonID", "bad\xff")});
  sdk->Flush();
  ASSERT_EQ(test::EventTexts(LogPath()).size(), 1u);
}

struct DependencyCase {
  const char* name;
  bool enabled;
  bool logBlockedByFile;  // the log's folder is a regular file
  DependencyStatus expected;
};

TEST_F(AnalyticsSdkTest, DependencyCheckReportsOnTheBackgroundThread) {
  const DependencyCase cases[] = {
      {"usable", true, false, DependencyStatus::Available},
      {"switched off", false, false, DependencyStatus::UnavailableDisabled},
      {"unwritable folder", true, true, DependencyStatus::UnavailableStorage},
  };
  for (const DependencyCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::path log = LogPath();
    if (c.logBlockedByFile) {
      // A path that runs through a regular file cannot be created whatever the user's rights, so
      // this case also holds when the tests run as root.
      std::ofstream(folder_.path() / "blocker") << "x";
      log = folder_.path() / "blocker" / "analytics.jsonl";
    }
    auto sdk = Make(log, c.enabled);
    std::promise<std::pair<DependencyStatus, std::thread::id>> result;
    sdk->CheckAndFixDependenciesAsync(
        [&](DependencyStatus s) { result.set_value({s, std::this_thread::get_id()}); });
    // Blocks until the callback has delivered its answer, so no frame or sleep is needed.
    auto [status, thread] = result.get_future().get();
    EXPECT_EQ(status, c.expected) << DependencyStatusName(status);
    EXPECT_NE(thread, std::this_thread::get_id());
  }
}

TEST_F(AnalyticsSdkTest, FullDiskIsLoggedOnceAndCallsGoOn) {
  LogCapture capture;
  // On Linux, writes to this device fail as if the disk were full. Three rounds, each with its own
  // Flush, give the failure repeated chances to be logged, yet one warning is expected.
  auto sdk = Make("/dev/full");
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 200; ++i) sdk->LogEvent("level_start", {AnalyticsParameter::Text("level", "1")});
    sdk->Flush();
  }
  EXPECT_EQ(capture.Count("Event log:", LogLevel::Warning), 1);
  EXPECT_EQ(capture.Count("/dev/full"), 1);
}

}  // namespace
}  // namespace rt
