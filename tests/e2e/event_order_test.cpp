// The order of analytics events in the real game's event log: a checkpoint opens before its first
// level starts, and opening the settings is logged before the switches it sets.
#include <gtest/gtest.h>

#include <algorithm>

#include "analytics/analytics_settings.h"
#include "app/headless_game.h"
#include "sdk/analytics_sdk.h"
#include "sdk/sdk_services.h"
#include "runtime/io/sqlite_prefs.h"
#include "save/data_manager.h"
#include "tests/e2e/game_session.h"
#include "tests/sdk/event_log_lines.h"
#include "tests/e2e/step_seconds.h"

namespace boltfall::e2e {
namespace {

constexpr int kLevel = 2;  // zero-based: opens with no tutorial or offer of its own

class EventOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerRecord record = PlayerRecord::New(0);
    record.isNew = false;
    record.level = record.indexLevel = kLevel;
    record.cpStartLevel = kLevel - 1;  // this launch opens a new checkpoint
    auto prefs = rt::OpenPreferenceStore(dataDir.path().string());
    prefs->SetString(DataManager::DATA_SAVED, ToStoredText(record));
    ASSERT_TRUE(prefs->Flush());
    session = LaunchWithAds(dataDir.path(), "never-fill");
    ASSERT_TRUE(session->WaitForBoard(kLaunchSeconds)) << "no board after the launch";
  }

  std::vector<std::string> Events() {
    session->engine().system<rt::SdkServices>().analytics->Flush();
    const auto log = LoadAnalyticsSettings(ShippedGameData() / "config" / "analytics.json").analyticsEventLog;
    return rt::test::EventTexts(dataDir.path() / log);
  }

  // Position of the first event starting with text; the list's size when there is none.
  static size_t First(const std::vector<std::string>& events, const std::string& text) {
    return size_t(std::find_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(text, 0) == 0; }) -
                  events.begin());
  }

  TempDataDir dataDir;
  std::unique_ptr<GameSession> session;
};

TEST_F(EventOrderTest, EachEventComesAfterTheOneThatOpensIt) {
  ASSERT_TRUE(session->Tap({"TopBar", "SettingBtn"})) << "tappable: " << session->TappableButtons();
  session->Run(0.5f);
  const std::vector<std::string> events = Events();
  struct Case {
    const char* before;
    const char* after;
  };
  const std::string level = std::to_string(kLevel + 1);
  const std::string open = "button_press buttonID:text=open_pop_setting";
  for (const Case& c : {Case{"checkpoint_start level:text=", "level_start level:text="},
                        Case{open.c_str(), "button_press buttonID:text=music_"},
                        Case{open.c_str(), "button_press buttonID:text=sound_"},
                        Case{open.c_str(), "button_press buttonID:text=vibrate_"}}) {
    SCOPED_TRACE(std::string(c.before) + " before " + c.after);
    const size_t before = First(events, c.before), after = First(events, c.after);
    ASSERT_LT(before, events.size()) << "never sent";
    ASSERT_LT(after, events.size()) << "never sent";
    EXPECT_LT(before, after);
  }
  EXPECT_EQ(events.at(First(events, "checkpoint_start")), "checkpoint_start level:text=" + level);
}

}  // namespace
}  // namespace boltfall::e2e
