/*
 * Follows remote values from a JSON file through the SDK's fetch into the tuning fields of
 * AdsManager, and checks what is written for each outcome. The fetch works on a thread of its own
 * and its answer is delivered during a frame, so a test waits for the thread and then runs a
 * frame. Keys are applied in a fixed order and the first unusable one ends the run: fields before
 * it keep their new values, and it and the later ones stay as the scene set them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "ads/ads_manager.h"
#include "runtime/core/log.h"
#include "sdk/sdk_services.h"
#include "tests/analytics/analytics_fixture.h"

namespace boltfall {
namespace {

// The eight tuning fields in the order the remote keys are applied.
struct Tuning {
  bool AOA_FirstOpen;
  bool AOA_SessionStart;
  int interStartLevel;
  float timeWatchAds;
  float timeWatchAdsInter;
  bool AOA_SwitchApps;
  int winBeforeInterTarget;
  int loseBeforeInterTarget;
  // Compares all eight fields, so a single one wrongly written or missed fails a test.
  bool operator==(const Tuning&) const = default;
};

// The order has to match the declaration of Tuning; two neighbouring fields of one type swapped
// here would still compile.
Tuning Read(const AdsManager& a) {
  return {a.AOA_FirstOpen,  a.AOA_SessionStart, a.interStartLevel,      a.timeWatchAds,
          a.timeWatchAdsInter, a.AOA_SwitchApps, a.winBeforeInterTarget, a.loseBeforeInterTarget};
}

// Lets googletest print the values when a comparison fails; it finds the operator because Tuning
// lives in the same namespace.
std::ostream& operator<<(std::ostream& os, const Tuning& t) {
  return os << t.AOA_FirstOpen << ' ' << t.AOA_SessionStart << ' ' << t.interStartLevel << ' ' << t.timeWatchAds
            << ' ' << t.timeWatchAdsInter << ' ' << t.AOA_SwitchApps << ' ' << t.winBeforeInterTarget << ' '
            << t.loseBeforeInterTarget;
}

// Scene values before any fetch, and server values that differ from every one of them.
constexpr Tuning kSceneValues{false, true, 1, 15, 15, true, 2, 3};
constexpr Tuning kServerValues{true, false, 3, 20, 30, false, 4, 5};
// Some keys differ from their fields: Reward_Capping fills timeWatchAds, Inter_Capping
// timeWatchAdsInter, Win_Capping winBeforeInterTarget and Lose_Capping loseBeforeInterTarget.
const char* kServerJson = R"({"AOA_FirstOpen": true, "AOA_SessionStart": false, "Inter_Start_Level": 3,
  "Reward_Capping": 20, "Inter_Capping": 30, "AOA_SwitchApps": false, "Win_Capping": 4, "Lose_Capping": 5})";

class RemoteConfigApplyTest : public test::AnalyticsFixture {
 protected:
  // Sets only three fields; the other five must already start out equal to kSceneValues, so a
  // change to those starting values needs a matching change there.
  AdsManager& AddAds() {
    AdsManager* ads = engine.CreateObject("Ads")->AddComponent<AdsManager>();
    ads->interStartLevel = kSceneValues.interStartLevel;
    ads->winBeforeInterTarget = kSceneValues.winBeforeInterTarget;
    ads->loseBeforeInterTarget = kSceneValues.loseBeforeInterTarget;
    return *ads;
  }
  // Calls fetch and lets its answer arrive; returns what the handler was given.
  std::optional<bool> Fetch(AnalyticsManager& analytics) {
    // Stays empty if the handler never ran, which is different from an answer of false. The
    // handler holds a reference to this local, so its answer has to arrive before the function
    // returns.
    std::optional<bool> result;
    analytics.fetch([&](bool ok) { result = ok; });
    SettleAndFrame();
    return result;
  }
};

TEST_F(RemoteConfigApplyTest, StartUpChecksTheSdkThenAppliesEveryKey) {
  AdsManager& ads = AddAds();
  WriteRemoteValues(kServerJson);
  AnalyticsManager& analytics = Install();
  EXPECT_TRUE(analytics.analyticsIniting);

  engine.Frame(1 / 60.f);  // Start: the dependency check begins
  SettleAndFrame();        // its answer arrives; the routine starts the fetch
  EXPECT_FALSE(analytics.analyticsIniting);
  EXPECT_TRUE(analytics.analyticsReady);
  EXPECT_EQ(engine.system<rt::SdkServices>().analytics->logLevel(), rt::LogLevel::Debug);
  // The check's answer has only just started the fetch, whose own answer needs another frame, so
  // the fields are still untouched.
  EXPECT_EQ(Read(ads), kSceneValues);
  SettleAndFrame();  // the fetch's answer arrives
  EXPECT_EQ(Read(ads), kServerValues);
}

TEST_F(RemoteConfigApplyTest, UnavailableSdkMeansNoFetch) {
  settings.analyticsEnabled = false;
  AdsManager& ads = AddAds();
  WriteRemoteValues(kServerJson);
  AnalyticsManager& analytics = Install();
  rt::LogCapture capture;
  engine.Frame(1 / 60.f);
  // A working start-up needs two of these rounds, so a fetch started by mistake would have had
  // time to show.
  for (int i = 0; i < 3; ++i) SettleAndFrame();
  EXPECT_FALSE(analytics.analyticsIniting);
  EXPECT_FALSE(analytics.analyticsReady);
  EXPECT_EQ(capture.Count("UnavailableDisabled", rt::LogLevel::Error), 1);
  EXPECT_EQ(capture.Count("failed to start", rt::LogLevel::Error), 1);
  EXPECT_EQ(Read(ads), kSceneValues);
  // Events are still handed to the SDK.
  analytics.level_start(1);
  EXPECT_EQ(Events().size(), 1u);
}

TEST_F(RemoteConfigApplyTest, ValuesReachTheFieldsOnlyOnTheMainThread) {
  AdsManager& ads = AddAds();
  WriteRemoteValues(kServerJson);
  AnalyticsManager& analytics = Install();
  std::optional<std::thread::id> handlerThread;
  analytics.fetch([&](bool) { handlerThread = std::this_thread::get_id(); });

  engine.system<rt::SdkServices>().remoteConfig->WaitForPendingWork();  // the fetch has finished on its thread
  // The result is ready, yet neither the handler nor the fields have seen it: delivery waits for a
  // frame.
  EXPECT_FALSE(handlerThread.has_value());
  EXPECT_EQ(Read(ads), kSceneValues);

  engine.Frame(1 / 60.f);
  EXPECT_EQ(handlerThread, std::this_thread::get_id());
  EXPECT_EQ(Read(ads), kServerValues);
}

TEST_F(RemoteConfigApplyTest, FailedFetchAppliesNothing) {
  AdsManager& ads = AddAds();  // no remote file is written
  AnalyticsManager& analytics = Install();
  rt::LogCapture capture;
  EXPECT_EQ(Fetch(analytics), std::optional<bool>(false));
  EXPECT_EQ(Read(ads), kSceneValues);
  EXPECT_EQ(capture.Count("Remote configuration fetch failed", rt::LogLevel::Warning), 1);
}

TEST_F(RemoteConfigApplyTest, FetchWithoutAServiceAnswersFalse) {
  AddAds();
  AnalyticsManager& analytics = Install();
  // Removed after Install, so the manager is in place but has no service to ask.
  engine.system<rt::SdkServices>().remoteConfig.reset();
  std::optional<bool> result;
  analytics.fetch([&](bool ok) { result = ok; });
  // No frame has run since the call: with nothing to wait for, the answer comes from inside fetch.
  EXPECT_EQ(result, std::optional<bool>(false));
}

// Reward_Capping is the fourth key applied, so a bad value there leaves three fields changed and
// five as they were.
struct BadFourthKey {
  const char* name;
  // The fragment carries its own trailing comma, so that leaving it out still gives valid JSON.
  const char* json;  // the "Reward_Capping" member, or nothing
  const char* logged;
};

TEST_F(RemoteConfigApplyTest, AKeyThatCannotBeReadStopsTheRestAndIsLogged) {
  const BadFourthKey cases[] = {
      {"text", R"("Reward_Capping": "soon",)", "\"Reward_Capping\" = \"soon\" is not a whole number"},
      {"fraction", R"("Reward_Capping": 2.5,)", "is not a whole number"},
      {"boolean", R"("Reward_Capping": true,)", "is not a whole number"},
      {"absent", "", "no remote value for \"Reward_Capping\""},
  };
  for (const BadFourthKey& c : cases) {
    SCOPED_TRACE(c.name);
    AdsManager& ads = AddAds();
    AnalyticsManager& analytics = Install();
    WriteRemoteValues(std::string(R"({"AOA_FirstOpen": true, "AOA_SessionStart": false, "Inter_Start_Level": 3, )") +
                      c.json + R"("Inter_Capping": 30, "AOA_SwitchApps": false, "Win_Capping": 4, "Lose_Capping": 5})");
    rt::LogCapture capture;
    // The answer reports the fetch alone, so it is true even though applying the values stopped
    // halfway.
    EXPECT_EQ(Fetch(analytics), std::optional<bool>(true));

    Tuning expected = kSceneValues;
    expected.AOA_FirstOpen = kServerValues.AOA_FirstOpen;
    expected.AOA_SessionStart = kServerValues.AOA_SessionStart;
    expected.interStartLevel = kServerValues.interStartLevel;
    EXPECT_EQ(Read(ads), expected);
    EXPECT_EQ(capture.Count("Error RefrectProperties: ", rt::LogLevel::Error), 1);
    EXPECT_EQ(capture.Count(c.logged), 1);
    // The first instance of each manager wins, so both have to go before the next round or its new
    // ones would remove themselves.
    engine.DestroyImmediate(&ads.gameObject());
    engine.DestroyImmediate(&analytics.gameObject());
  }
}

TEST_F(RemoteConfigApplyTest, WholeNumbersAnIntCannotHoldAreRefused) {
  AdsManager& ads = AddAds();
  AnalyticsManager& analytics = Install();
  WriteRemoteValues(R"({"AOA_FirstOpen": true, "AOA_SessionStart": false, "Inter_Start_Level": 3,
    "Reward_Capping": 20, "Inter_Capping": 30, "AOA_SwitchApps": false, "Win_Capping": 5000000000, "Lose_Capping": 5})");
  rt::LogCapture capture;
  EXPECT_EQ(Fetch(analytics), std::optional<bool>(true));
  Tuning expected = kServerValues;
  // 5000000000 exceeds 2147483647, the largest 32-bit int. Win_Capping is the seventh key, so the
  // six before it apply, while this field stays at 2 and the next at 3.
  expected.winBeforeInterTarget = kSceneValues.winBeforeInterTarget;
  expected.loseBeforeInterTarget = kSceneValues.loseBeforeInterTarget;
  EXPECT_EQ(Read(ads), expected);
  EXPECT_EQ(capture.Count("\"Win_Capping\" = 5000000000 is out of range"), 1);
}

}  // namespace
}  // namespace boltfall
