/*
 * Calls the static attribution operations and reads back the log the SDK writes, comparing each
 * event's name and values as one line of text. The operations take no engine or SDK argument, so a
 * test only has to call Install before it expects output. Without an installed SDK a call must
 * leave no trace.
 */
#include "analytics/attribution_event_register.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/analytics/analytics_fixture.h"

namespace boltfall {
namespace {

class AttributionEventRegisterTest : public test::AnalyticsFixture {
 protected:
  // "name {map}" for each attribution event written so far.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    for (const rt::Json& line : AttributionLines())
      out.push_back(line.at("event").get<std::string>() + " " + line.at("values").dump());
    return out;
  }
};

// One call and the events it must write, in order; a list because TrackEndLevelClassic sends two.
struct AttributionCase {
  std::function<void()> send;
  std::vector<std::string> expected;
};

TEST_F(AttributionEventRegisterTest, OperationsSendTheirNamesAndMapsInOrder) {
  settings.developmentBuild = true;  // attribution ignores the build type
  Install();
  using R = AttributionEventRegister;
  // Numbers and flags are expected as strings: level 5 with score 1200 gives "5" and "1200", and
  // true gives "True".
  const AttributionCase cases[] = {
      {[] { R::af_rewarded_ad_eligible(); }, {"af_rewarded_ad_eligible {}"}},
      {[] { R::af_Tutorial_Completion("1", true); },
       {R"(af_tutorial_completion {"af_success":"True","af_tutorial_id":"1"})"}},
      {[] { R::af_Tutorial_Completion("2", false); },
       {R"(af_tutorial_completion {"af_success":"False","af_tutorial_id":"2"})"}},
      {[] { R::af_Level_Achived(5, 1200); }, {R"(af_level_achieved {"af_level":"5","af_score":"1200"})"}},
      {[] { R::af_achievement_unlocked("chest_3", 5); },
       {R"(af_level_achieved {"content_id":"chest_3","af_level":"5"})"}},
      {[] { R::TrackEndLevelClassic(3); }, {R"(af_endMap3 {"endMap":"3"})", R"(af_endMap {"endMap":"3"})"}},
      {[] { R::TrackDayLogin(4); }, {"af_login_day4 {}"}},
      {[] { R::af_exit_event_daily(7, 95); }, {R"(af_exit_event_daily {"level":"7","time":"95"})"}},
  };
  for (const AttributionCase& c : cases) {
    SCOPED_TRACE(c.expected.front());
    // The log keeps growing through the loop, so only the lines past this count belong to the
    // current case.
    const size_t before = Sent().size();
    c.send();
    std::vector<std::string> sent = Sent();
    // Stops the test on a wrong count, before the slice below relies on it.
    ASSERT_EQ(sent.size(), before + c.expected.size());
    EXPECT_EQ(std::vector<std::string>(sent.begin() + before, sent.end()), c.expected);
  }
}

TEST_F(AttributionEventRegisterTest, NothingIsSentWithoutAnSdk) {
  AttributionEventRegister::af_inters_displayed();  // no SDK installed: must be a quiet no-op
  Install();
  AttributionEventRegister::af_inters_displayed();
  // Exactly one event shows that the call made before Install was dropped, not held back and sent
  // later.
  EXPECT_EQ(Sent(), std::vector<std::string>{"af_inters_displayed {}"});
}

}  // namespace
}  // namespace boltfall
