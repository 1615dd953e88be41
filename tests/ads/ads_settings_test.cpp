// The ads settings file: the shipped file loads, bad keys and ids are named, and the network
// overrides of the command line and the environment script fill, display failures and offline.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/ads_settings.h"
#include "runtime/io/json_read.h"
#include "tests/sdk/event_log_lines.h"

namespace boltfall::test {
namespace {

// Building the path from the source root means these tests read the configuration that ships, so
// an edit to ads.json can make them fail.
const std::filesystem::path kShipped = std::filesystem::path(BOLTFALL_SOURCE_DIR) / "data/config/ads.json";

TEST(AdsSettings, ShippedFileLoadsWithEveryIdInItsForm) {
  AdsSettings s = LoadAdsSettings(kShipped);
  // Exact lengths catch a truncated or padded id, while swapping in another id of the same length
  // still passes.
  EXPECT_EQ(s.mediationSdkKey.size(), 86u);
  EXPECT_EQ(s.interstitialAdUnitId.size(), 16u);
  EXPECT_EQ(s.appOpenAdUnitId.size(), 38u);
  EXPECT_FALSE(s.marketingBuild);
  EXPECT_EQ(s.interStartLevel, 2);
}

// The pointer uses slashes, while the error is expected to name a nested field with dots, so
// /adUnits/rewarded is reported as adUnits.rewarded.
struct BadField {
  const char* pointer;  // JSON pointer of the field to replace
  const char* value;    // its new JSON value
  const char* named;    // text the error must contain
};

TEST(AdsSettings, BadIdsAndValuesAreRejectedNamingTheField) {
  const BadField cases[] = {
      {"/mediationSdkKey", "\"short\"", "mediationSdkKey"},
      {"/adUnits/rewarded", "\"ABCDEF0123456789\"", "adUnits.rewarded"},
      {"/adUnits/mrec", "\"0123\"", "adUnits.mrec"},
      {"/appOpen/adUnitId", "\"adunit-pub-1234/5678\"", "appOpen.adUnitId"},
      {"/network/fillRate", "1.5", "network.fillRate"},
      {"/network/unknownThing", "1", "unknownThing"},
      {"/network/minLoadLatency", "5", "minLoadLatency is above maxLoadLatency"},
  };
  rt::test::TempFolder folder;
  for (const BadField& c : cases) {
    // Each case starts again from the shipped document, so one bad value cannot hide behind an
    // earlier one.
    rt::Json doc = rt::ReadJsonFile(kShipped.string());
    // Assigning through a JSON pointer creates a key that does not exist yet, which is how
    // unknownThing gets into the file. The minLoadLatency case is bad only in relation to the
    // shipped maxLoadLatency, which must therefore stay below 5.
    doc[nlohmann::ordered_json::json_pointer(c.pointer)] = rt::ParseJson(c.value, "case");
    const auto file = folder.path() / "ads.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(file) << doc.dump();
    try {
      LoadAdsSettings(file);
      ADD_FAILURE() << c.pointer << " was accepted";
    } catch (const rt::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

// The overrides build up on one settings object. The second preset must therefore bring fillRate
// back from 0 to 1 as well as make displays fail.
TEST(AdsSettings, OverridesScriptTheNetwork) {
  rt::AdNetworkSettings s;
  ApplyAdNetworkOverrides(s, "preset=never-fill", "--ads");
  EXPECT_EQ(s.fillRate, 0);
  ApplyAdNetworkOverrides(s, "preset=fail-display,seed=7", "--ads");
  EXPECT_EQ(s.fillRate, 1);
  EXPECT_EQ(s.displayFailureRate, 1);
  EXPECT_EQ(s.seed, 7u);
  ApplyAdNetworkOverrides(s, "offline=true,minLoadLatency=0,maxLoadLatency=0", "--ads");
  EXPECT_TRUE(s.offline);
  EXPECT_EQ(s.maxLoadLatency, 0);
}

TEST(AdsSettings, BadOverridesNameTheirSourceAndKey) {
  // In order: a value out of range, a key without a value, an unknown key, an unknown preset and a
  // value that is not a boolean.
  const char* bad[] = {"fillRate=2", "fillRate", "nonsense=1", "preset=sometimes", "offline=maybe"};
  for (const char* text : bad) {
    rt::AdNetworkSettings s;
    try {
      ApplyAdNetworkOverrides(s, text, "BOLTFALL_ADS");
      ADD_FAILURE() << text << " was accepted";
    } catch (const std::invalid_argument& e) {
      // A search with rfind from position 0 can match only at the very start, so the source name
      // must be the prefix of the message.
      EXPECT_EQ(std::string(e.what()).rfind("BOLTFALL_ADS: ", 0), 0u) << e.what();
    }
  }
}

TEST(AdsSettings, CommandLineOverridesWinOverTheEnvironment) {
  // The last argument replaces a value already set in the shell. Both sources give fillRate, and
  // 0.75 must win over 0.25; offline comes from the environment alone and must survive.
  setenv("BOLTFALL_ADS", "fillRate=0.25,offline=true", 1);
  rt::AdNetworkSettings s;
  ApplyAdNetworkOverridesFromEnvironment(s, "fillRate=0.75");
  // Unset before the checks, so the variable does not reach later tests in the same process.
  unsetenv("BOLTFALL_ADS");
  EXPECT_FLOAT_EQ(s.fillRate, 0.75f);
  EXPECT_TRUE(s.offline);
}

}  // namespace
}  // namespace boltfall::test
