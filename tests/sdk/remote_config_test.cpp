/*
 * Drives a RemoteConfig through fetch, activation and typed reads against JSON files written to a
 * temporary folder. A test writes its source, builds a config on that path, then blocks on a
 * promise that the fetch callback fulfils, so its checks start after the fetch has answered.
 * Fetched values become readable at activation, which is why most tests go through one helper that
 * does both steps. Failures show up in two ways: a fetch reports a status with an error text,
 * while a read throws RemoteConfigError.
 */
#include "sdk/remote_config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <optional>

#include "runtime/host/platform_services.h"
#include "tests/sdk/event_log_lines.h"

namespace rt {
namespace {

using std::chrono::seconds;

class RemoteConfigTest : public ::testing::Test {
 protected:
  // Parent folders come first because opening an ofstream does not create them. The stream is a
  // temporary, so the text is flushed and the file closed when the statement ends, before a later
  // fetch can read it. Writing to the same path again replaces the old content.
  void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // Fetches, waits for the answer and activates what was fetched.
  std::pair<FetchStatus, std::string> FetchAndActivate(RemoteConfig& config, seconds maxAge = seconds(0)) {
    std::promise<std::pair<FetchStatus, std::string>> done;
    // The callback holds the local promise by reference, which works because the wait below keeps
    // this frame alive until it has run. A second set_value would throw, so a fetch has to answer
    // exactly once.
    config.FetchAsync(maxAge, [&](FetchStatus s, const std::string& e) { done.set_value({s, e}); });
    auto result = done.get_future().get();
    // Activation follows a failed fetch as well, so the failure tests can show that nothing became
    // readable even then.
    config.ActivateAsync(nullptr);
    return result;
  }
  test::TempFolder folder_;
};

TEST_F(RemoteConfigTest, FetchedValuesAreReadOnlyAfterActivation) {
  const auto file = folder_.path() / "values.json";
  Write(file, R"({"Inter_Capping": 30, "AOA_SwitchApps": false})");
  RemoteConfig config({file});
  std::promise<FetchStatus> fetched;
  config.FetchAsync(seconds(0), [&](FetchStatus s, const std::string&) { fetched.set_value(s); });
  ASSERT_EQ(fetched.get_future().get(), FetchStatus::Completed);
  // The fetch has completed, yet the value must stay hidden until activation begins.
  EXPECT_THROW(config.GetInt64("Inter_Capping"), RemoteConfigError);

  std::promise<bool> activated;
  config.ActivateAsync([&](bool a) { activated.set_value(a); });
  EXPECT_EQ(config.GetInt64("Inter_Capping"), 30);  // active as soon as activation starts
  EXPECT_FALSE(config.GetBoolean("AOA_SwitchApps"));
  // Waiting here also keeps the promise alive until the callback has written to it.
  EXPECT_TRUE(activated.get_future().get());
}

TEST_F(RemoteConfigTest, FolderSourceMergesFilesInNameOrder) {
  Write(folder_.path() / "remote" / "10-base.json", R"({"Win_Capping": 1, "Lose_Capping": 2})");
  Write(folder_.path() / "remote" / "20-override.json", R"({"Win_Capping": 3})");
  // This text would not parse as JSON, so the fetch can complete only if the folder source passes
  // over the file.
  Write(folder_.path() / "remote" / "notes.txt", "not json");
  RemoteConfig config({folder_.path() / "remote"});
  ASSERT_EQ(FetchAndActivate(config).first, FetchStatus::Completed);
  // Merging works key by key: 20-override.json replaces 1 with 3, while Lose_Capping keeps the 2
  // from 10-base.json.
  EXPECT_EQ(config.GetInt64("Win_Capping"), 3);
  EXPECT_EQ(config.GetInt64("Lose_Capping"), 2);
}

TEST_F(RemoteConfigTest, MissingOrBrokenSourceIsAFailedFetchNamingIt) {
  // An empty optional means the file is never written. The other two are a truncated object and
  // valid JSON whose top level is a list instead of an object.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"absent.json", std::nullopt},
      {"broken.json", std::string("{\"Win_Capping\": ")},
      {"list.json", std::string("[1, 2]")},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    const auto file = folder_.path() / name;
    if (content) Write(file, *content);
    RemoteConfig config({file});
    auto [status, error] = FetchAndActivate(config);
    EXPECT_EQ(status, FetchStatus::Failed);
    EXPECT_NE(error.find(name), std::string::npos) << error;
    EXPECT_THROW(config.GetBoolean("AOA_FirstOpen"), RemoteConfigError);
  }
}

// Answers with a fixed reachability, so the result does not depend on the network of the machine
// running the test.
class FixedNetwork : public NetworkStatus {
 public:
  explicit FixedNetwork(bool reachable) : reachable_(reachable) {}
  bool IsReachable() const override { return reachable_; }

 private:
  bool reachable_;
};

TEST_F(RemoteConfigTest, AFetchFailsWhileTheNetworkIsUnreachable) {
  const auto file = folder_.path() / "values.json";
  Write(file, R"({"Inter_Capping": 30})");
  const struct {
    bool reachable;
    FetchStatus status;
  } cases[] = {{true, FetchStatus::Completed}, {false, FetchStatus::Failed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reachable);
    // Both passes read the same valid file, so reachability alone decides the outcome.
    RemoteConfig config({file, std::make_shared<FixedNetwork>(c.reachable)});
    auto [status, error] = FetchAndActivate(config);
    EXPECT_EQ(status, c.status) << error;
    if (c.reachable) EXPECT_EQ(config.GetInt64("Inter_Capping"), 30);
    else EXPECT_THROW(config.GetInt64("Inter_Capping"), RemoteConfigError);
  }
}

TEST_F(RemoteConfigTest, ReadsConvertOnlyValuesOfTheirKind) {
  const auto file = folder_.path() / "values.json";
  Write(file, R"({"t": true, "one": 1, "two": 2, "s_true": "true", "s_30": "30", "s_bad": "30s", "half": 2.5,
                  "neg": -4, "huge": 18446744073709551615, "obj": {}})");
  RemoteConfig config({file});
  ASSERT_EQ(FetchAndActivate(config).first, FetchStatus::Completed);

  // One key with the expected result of both getters; an empty optional means that read must
  // throw.
  struct Case {
    const char* key;
    std::optional<bool> asBool;
    std::optional<int64_t> asInt;
  };
  // The number 1 reads as true but 2 does not, and "30s" is refused whole instead of being cut to
  // 30. 2.5 is not rounded. 18446744073709551615 is 2^64 - 1, above the int64_t maximum, so it
  // must throw and not wrap.
  const Case cases[] = {
      {"t", true, std::nullopt},        {"one", true, 1},           {"two", std::nullopt, 2},
      {"s_true", true, std::nullopt},   {"s_30", std::nullopt, 30}, {"s_bad", std::nullopt, std::nullopt},
      {"half", std::nullopt, std::nullopt}, {"neg", std::nullopt, -4}, {"huge", std::nullopt, std::nullopt},
      {"obj", std::nullopt, std::nullopt}, {"absent", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    if (c.asBool) EXPECT_EQ(config.GetBoolean(c.key), *c.asBool);
    else EXPECT_THROW(config.GetBoolean(c.key), RemoteConfigError);
    if (c.asInt) EXPECT_EQ(config.GetInt64(c.key), *c.asInt);
    else EXPECT_THROW(config.GetInt64(c.key), RemoteConfigError);
  }
}

TEST_F(RemoteConfigTest, ZeroCacheAgeAlwaysRereadsTheSource) {
  const auto file = folder_.path() / "values.json";
  Write(file, R"({"Inter_Start_Level": 2})");
  RemoteConfig config({file});
  ASSERT_EQ(FetchAndActivate(config).first, FetchStatus::Completed);
  Write(file, R"({"Inter_Start_Level": 5})");

  // A cache hit also reports Completed, so the status does not tell whether the file was read; the
  // value does.
  ASSERT_EQ(FetchAndActivate(config, seconds(3600)).first, FetchStatus::Completed);
  EXPECT_EQ(config.GetInt64("Inter_Start_Level"), 2);  // served from the hour-long cache
  ASSERT_EQ(FetchAndActivate(config, seconds(0)).first, FetchStatus::Completed);
  EXPECT_EQ(config.GetInt64("Inter_Start_Level"), 5);
}

}  // namespace
}  // namespace rt
