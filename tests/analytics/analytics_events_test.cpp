/*
 * Checks what each analytics operation writes by calling it on an installed AnalyticsManager and
 * reading the event log back as text. The fixture supplies the engine, the settings and the Events
 * reader, whose list keeps growing during a test, so the checks look at its last entry or at the
 * complete list. Two tables drive most of the work: one compares whole events, the other only
 * names built from an argument. The remaining tests cover what a development build holds back and
 * that a pause puts queued events on disk. Settings must be changed before Install.
 */
#include <gtest/gtest.h>

#include <functional>

#include "analytics/ad_impression_report.h"
#include "runtime/core/log.h"
#include "sdk/sdk_services.h"
#include "tests/analytics/analytics_fixture.h"

namespace boltfall {
namespace {

class AnalyticsEventsTest : public test::AnalyticsFixture {};

// The expected text includes the kind of each value, so sending a number as text instead of an
// integer fails even when the digits are the same.
struct EventCase {
  std::function<void(AnalyticsManager&)> send;
  const char* expected;  // name, then "parameter:kind=value" in order
};

TEST_F(AnalyticsEventsTest, OperationsSendTheirNamesParametersAndKindsInOrder) {
  AnalyticsManager& analytics = Install();
  // An empty scene is enough: fb_button_press reports the name of the current scene, and its case
  // expects Game.
  engine.scenes().Register("Game", [](rt::Engine&) {});
  engine.scenes().LoadScene("Game");
  // The placement is left empty on purpose of the check below: the parameter must still be sent,
  // with nothing after the equals sign.
  ImpressionData impression{"VN", "LocalNetwork", "unit-reward-1", "", 0.0125, "video_reward"};
  // The two level_complete overloads differ in more than length: with four arguments the duration
  // is an integer, with three it is text and the last argument is not sent. Levels and markers go
  // out as text although they are passed as numbers, and the false given to marker_progress
  // becomes the text 0.
  const EventCase cases[] = {
      {[](auto& a) { a.checkpoint_pre_level(); }, "checkpoint_pre_level status:text=first_load"},
      {[](auto& a) { a.level_start(12); }, "level_start level:text=12"},
      {[](auto& a) { a.level_complete(4, 61, 17, 2); },
       "level_complete level:text=4 duration:integer=61 click_time:integer=17 retry:integer=2"},
      {[](auto& a) { a.level_complete(4, 61, 2); }, "level_complete level:text=4 duration:text=61"},
      {[](auto& a) { a.level_fail(4, 30, 3); }, "level_fail level:text=4 duration:integer=30 object_left:integer=3"},
      {[](auto& a) { a.level_challenge_end(2, 45, 10, 1, 0, 3, 22); },
       "level_challenge_end level_challenge:text=2 duration:integer=45 level:text=10 retry:integer=1 status:text=0 "
       "object_left:integer=3 click_time:integer=22"},
      {[](auto& a) { a.checkpoint_superhard_end(3, 9, 80, 0, 40); },
       "checkpoint_superhard_end level_superhard:text=3 level:text=9 duration:integer=80 retry:integer=0 "
       "click_time:integer=40"},
      {[](auto& a) { a.booster_superhard("revive", 3); }, "booster_superhard booster:text=revive level_superhard:text=3"},
      {[](auto& a) { a.coins_spend("shop", 500, "shop_BRACKET_4"); },
       "coins_spend place:text=shop value:integer=500 item_name:text=shop_BRACKET_4"},
      {[](auto& a) { a.marker_progress(2, false); }, "marker_progress marker:text=2 receive:text=0"},
      {[](auto& a) { a.chest(3, "journey", 0); }, "chest marker:text=3 chest_name:text=journey level:text=0"},
      {[](auto& a) { a.ads_reward_fail("booster_drill", "Load Fail: no fill"); },
       "ads_reward_fail placement:text=booster_drill errormsg:text=Load Fail: no fill"},
      {[](auto& a) { a.ads_mrec_load(); }, "ads_mrec_load"},
      {[&](auto& a) { a.ADS_RevenuePain(impression); },
       "ad_revenue_pain ad_platform:text=localmediation ad_source:text=LocalNetwork ad_unit_name:text=unit-reward-1 "
       "currency:text=USD value:decimal=0.0125 placement:text= country_code:text=VN ad_format:text=video_reward"},
      {[](auto& a) { a.button_press("win_claim__ads"); }, "button_press buttonID:text=win_claim__ads"},
      {[](auto& a) { a.spend_virtual_currency("coin", 40, "hint"); },
       "spend_virtual_currency virtual_currency_name:text=coin value:integer=40 item_name:text=hint"},
      {[](auto& a) { a.fb_button_press("open_shop", "from win"); },
       "buttonPress buttonID:text=open_shop sceneName:text=Game buttonDESC:text=from win"},
      {[](auto& a) { a.fb_pirate_quest("7"); }, "fb_pirate_quest Failed:text=7"},
      {[](auto& a) { a.fb_area_decor("beach", "lamp"); }, "fb_area_decor decor:text=beach_lamp"},
      {[](auto& a) { a.checkpoint_levelplay(5, 3); }, "checkpoint_levelplay level:text=5 day_play:text=3"},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.expected);
    const size_t before = Events().size();
    c.send(analytics);
    std::vector<std::string> events = Events();
    // Exactly one new event is required. The assertion ends the test on a mismatch, because the
    // last entry could then belong to an earlier case.
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back(), c.expected);
  }
}

// Only the name is compared here, for operations that put an argument into the event name itself.
struct NameCase {
  std::function<void(AnalyticsManager&)> send;
  const char* expectedName;
};

TEST_F(AnalyticsEventsTest, ComposedNamesCarryTheirArgument) {
  AnalyticsManager& analytics = Install();
  // Checkpoint numbers are padded to two digits: 5 becomes 05, while 10 stays as it is. The values
  // on both sides of that change, 9 and 10, are covered. For play_mode the name takes the first
  // argument, the map, and not the mode.
  const NameCase cases[] = {
      {[](auto& a) { a.check_point_start(0, "1"); }, "check_point_start_00"},
      {[](auto& a) { a.check_point_start(5, "1"); }, "check_point_start_05"},
      {[](auto& a) { a.check_point_start(9, "1"); }, "check_point_start_09"},
      {[](auto& a) { a.check_point_start(10, "1"); }, "check_point_start_10"},
      {[](auto& a) { a.check_point_time(12, "3", "8"); }, "check_point_time_12"},
      {[](auto& a) { a.fb_track_login(7); }, "fb_login_day7"},
      {[](auto& a) { a.play_mode("desert", "hard"); }, "play_map_desert"},
      {[](auto& a) { a.claim_quest("daily_3"); }, "claim_quest_daily_3"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.expectedName);
    c.send(analytics);
    // Events returns a new list, so the last entry is copied into a string before that temporary
    // list goes away.
    std::string last = Events().back();
    EXPECT_EQ(last.substr(0, last.find(' ')), c.expectedName);
  }
  // Index 4 is the fifth case of the table, since each case sends one event and the log starts
  // empty. Adding a case before it shifts this index.
  EXPECT_EQ(Events()[4], "check_point_time_12 name_game_cur:text=3 name_game_max:text=8");
}

TEST_F(AnalyticsEventsTest, DevelopmentBuildSendsOnlyTheAdImpressionEvents) {
  // Set before Install so that the manager starts as a development build.
  settings.developmentBuild = true;
  AnalyticsManager& analytics = Install();
  // The capture must exist before the calls below, or their log lines would be missed.
  rt::LogCapture capture;
  analytics.level_start(1);
  analytics.ads_inter_show("win_level");
  analytics.ADS_RevenuePain(ImpressionData{"VN", "LocalNetwork", "unit", "", 0.5, "Mrec"});
  analytics.watched_35_inter();
  analytics.play_mode("desert", "hard");
  // This report goes straight to the analytics service and not through the manager, so the
  // development setting does not hold it back. ADS_RevenuePain above also concerns an ad
  // impression but goes through the manager and must send nothing.
  ReportAdImpression(*engine.system<rt::SdkServices>().analytics,
                     AdImpression{settings.adPlatform, "LocalNetwork", "unit-inter-1", "INTER", 0.02});

  const char* impression =
      " ad_platform:text=localmediation ad_source:text=LocalNetwork ad_unit_name:text=unit-inter-1 "
      "ad_format:text=INTER value:decimal=0.02 currency:text=USD";
  // Comparing the complete list proves two things at once: the five manager calls sent nothing,
  // and the one report produced exactly two events with the same parameters.
  EXPECT_EQ(Events(), (std::vector<std::string>{std::string("ad_impression_zut") + impression,
                                                std::string("ad_impression_d7") + impression}));
  // The diagnostic lines of these operations are written in every build.
  EXPECT_EQ(capture.Count("35 inter", rt::LogLevel::Warning), 1);
  EXPECT_EQ(capture.Count("Logdesert _ hard"), 1);
}

TEST_F(AnalyticsEventsTest, PauseWritesQueuedEventsToDisk) {
  AnalyticsManager& analytics = Install();
  analytics.level_start(3);
  // No frame runs after the event is sent, so the write has to happen within the pause
  // notification. On a phone a paused app may be ended without further notice, which would lose
  // events still in the queue.
  engine.NotifyPause(true);
  // Read without the fixture's own flush: the pause alone must have put the line on disk.
  std::vector<std::string> events = rt::test::EventTexts(folder.path() / settings.analyticsEventLog);
  EXPECT_EQ(events, std::vector<std::string>{"level_start level:text=3"});
}

}  // namespace
}  // namespace boltfall
