// The loaders of the game's data and settings files (levels, catalogue, ads and analytics settings,
// remote values) fed the parsing corpus, damaged copies of the shipped files and well-formed files
// of the wrong shape: each either loads or fails with a DataError naming the file, never anything
// else, never a crash.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <random>

#include "ads/ads_settings.h"
#include "analytics/analytics_settings.h"
#include "catalogue/game_config.h"
#include "catalogue/game_config_file.h"
#include "fuzz/mutations.h"
#include "puzzle/level_data.h"
#include "runtime/core/engine.h"
#include "runtime/io/json_read.h"
#include "sdk/remote_config.h"
#include "tests/reliability/bad_input.h"
#include "tests/sdk/event_log_lines.h"

namespace boltfall::reliability {
namespace {

namespace fs = std::filesystem;

constexpr size_t kTruncations = 60;  // prefixes of each shipped file tried
constexpr int kMutations = 150;      // random damages of each shipped file tried

const fs::path kData = fs::path(BOLTFALL_SOURCE_DIR) / "data";

// Well-formed JSON that is no loader's file.
const char* const kWrongShapes[] = {
    "{}", "[]", "null", "0", "\"text\"", "[{}]", R"({"board": null, "holes": 1})",
    R"({"series": [], "adUnits": "x", "developmentBuild": "no"})", R"({"": {"": {"": []}}})",
};

struct Loader {
  const char* name;
  fs::path shipped;                              // a good file of this kind
  std::function<void(const fs::path&)> load;     // throws on a bad file
};

// Every file loader, with a good file of its kind.
std::vector<Loader> Loaders(rt::Engine& engine) {
  GameConfig* config = engine.CreateObject("GameConfig")->AddComponent<GameConfig>();
  return {
      {"level", kData / "levels" / "normal" / "001.json",
       [](const fs::path& f) { puzzle::LoadLevelFile(f.string()); }},
      {"catalogue", kData / "catalogue.json",
       [config](const fs::path& f) { LoadCatalogueFile(*config, f.string()); }},
      {"ads settings", kData / "config" / "ads.json", [](const fs::path& f) { LoadAdsSettings(f); }},
      {"analytics settings", kData / "config" / "analytics.json",
       [](const fs::path& f) { LoadAnalyticsSettings(f); }},
  };
}

class LoaderBadInputTest : public ::testing::Test {
 protected:
  // Writes `text` as the loader's file and loads it. Returns false when it was refused, which must
  // be a DataError naming the file.
  bool Load(const Loader& loader, const std::string& text) {
    const fs::path file = WriteFile(folder.path(), loader.shipped.filename().string(), text);
    try {
      loader.load(file);
      return true;
    } catch (const rt::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << "error names no file: " << e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not a DataError: " << e.what();
    }
    return false;
  }

  rt::Engine engine;
  rt::test::TempFolder folder;
};

TEST(LoaderBadInput, ShippedFilesLoad) {
  rt::Engine engine;
  for (const Loader& loader : Loaders(engine)) {
    SCOPED_TRACE(loader.name);
    EXPECT_NO_THROW(loader.load(loader.shipped));
  }
}

TEST_F(LoaderBadInputTest, CorpusFilesAndWrongShapesAreRefusedNamingTheFile) {
  std::vector<CorpusFile> inputs = CorpusFiles();
  BOLTFALL_REQUIRE_CORPUS(inputs);
  for (const char* shape : kWrongShapes) inputs.push_back({"wrong shape", shape});
  for (const Loader& loader : Loaders(engine)) {
    for (const CorpusFile& input : inputs) {
      SCOPED_TRACE(std::string(loader.name) + " <- " + input.name + ": " + input.text.substr(0, 40));
      EXPECT_FALSE(Load(loader, input.text));
    }
  }
}

TEST_F(LoaderBadInputTest, DamagedShippedFilesLoadOrAreRefusedNamingTheFile) {
  std::mt19937 random(23);
  for (const Loader& loader : Loaders(engine)) {
    const std::string good = ReadBytes(loader.shipped);
    ASSERT_FALSE(good.empty()) << loader.shipped;
    for (const std::string& prefix : fuzz::Truncations(good, kTruncations)) {
      SCOPED_TRACE(std::string(loader.name) + " cut at " + std::to_string(prefix.size()));
      // Trailing white space aside, a file cut short is never whole.
      if (prefix.find_last_not_of(" \t\r\n") + 1 < good.find_last_not_of(" \t\r\n") + 1) {
        EXPECT_FALSE(Load(loader, prefix));
      }
    }
    for (int i = 0; i < kMutations; ++i) {
      const std::string damaged = fuzz::Mutate(good, random);
      SCOPED_TRACE(std::string(loader.name) + " damaged: " + damaged.substr(0, 200));
      Load(loader, damaged);
    }
  }
}

// Remote values: a fetch of a bad source fails naming it; a fetched object gives every read a
// value or a RemoteConfigError.
class RemoteValuesBadInputTest : public ::testing::Test {
 protected:
  // Writes `text` as the source, fetches and activates. Returns whether the fetch completed.
  bool Fetch(const std::string& text) {
    WriteFile(folder.path(), "remote.json", text);
    std::promise<std::pair<rt::FetchStatus, std::string>> done;
    config.FetchAsync(std::chrono::seconds(0),
                      [&](rt::FetchStatus s, const std::string& e) { done.set_value({s, e}); });
    const auto [status, error] = done.get_future().get();
    config.ActivateAsync(nullptr);
    config.WaitForPendingWork();
    if (status == rt::FetchStatus::Failed) {
      EXPECT_NE(error.find(source.string()), std::string::npos) << "error names no source: " << error;
      return false;
    }
    EXPECT_EQ(status, rt::FetchStatus::Completed);
    for (const char* key : kKeys) {
      try {
        config.GetBoolean(key);
      } catch (const rt::RemoteConfigError&) {
      }
      try {
        config.GetInt64(key);
      } catch (const rt::RemoteConfigError&) {
      }
    }
    return true;
  }

  // The keys the game reads, and keys that the corpus files use.
  static constexpr const char* kKeys[] = {"AOA_FirstOpen", "AOA_SessionStart", "Inter_Start_Level", "Reward_Capping",
                                          "Inter_Capping", "AOA_SwitchApps", "Win_Capping", "Lose_Capping",
                                          "a", "asd", "", "min", "max", "\xc3\xa9"};
  rt::test::TempFolder folder;
  fs::path source = folder.path() / "remote.json";
  rt::RemoteConfig config{{source}};
};

TEST_F(RemoteValuesBadInputTest, CorpusFilesFailOrGiveCheckedValues) {
  const std::vector<CorpusFile> files = CorpusFiles();
  BOLTFALL_REQUIRE_CORPUS(files);
  for (const CorpusFile& file : files) {
    SCOPED_TRACE(file.name);
    const bool fetched = Fetch(file.text);
    if (file.mustReject()) {
      EXPECT_FALSE(fetched);
    }
  }
}

TEST_F(RemoteValuesBadInputTest, DamagedValuesFailOrGiveCheckedValues) {
  const std::string good = ReadBytes(kData / "config" / "remote_config_values.json");
  std::mt19937 random(29);
  for (int i = 0; i < kMutations; ++i) {
    const std::string damaged = fuzz::Mutate(good, random);
    SCOPED_TRACE(damaged);
    Fetch(damaged);
  }
}

TEST_F(RemoteValuesBadInputTest, HostileValuesAreRefusedAtTheRead) {
  EXPECT_FALSE(Fetch(R"({"Inter_Capping": 1e400})")) << "a number past the float range";
  ASSERT_TRUE(Fetch(R"({"Inter_Capping": 1.5, "Win_Capping": 18446744073709551615, "Lose_Capping": " 7",
                        "Reward_Capping": "\r7", "AOA_FirstOpen": 2, "AOA_SwitchApps": "yes",
                        "Inter_Start_Level": "99999999999999999999"})"));
  EXPECT_THROW(config.GetInt64("Inter_Capping"), rt::RemoteConfigError);
  EXPECT_THROW(config.GetInt64("Win_Capping"), rt::RemoteConfigError);
  EXPECT_THROW(config.GetInt64("Lose_Capping"), rt::RemoteConfigError);
  EXPECT_THROW(config.GetInt64("Reward_Capping"), rt::RemoteConfigError);
  EXPECT_THROW(config.GetBoolean("AOA_FirstOpen"), rt::RemoteConfigError);
  EXPECT_THROW(config.GetBoolean("AOA_SwitchApps"), rt::RemoteConfigError);
  EXPECT_THROW(config.GetInt64("Inter_Start_Level"), rt::RemoteConfigError);
}

}  // namespace
}  // namespace boltfall::reliability
