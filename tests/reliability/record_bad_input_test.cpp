// The player record loader fed every kind of unreadable text, through the real on-disk store: the
// game always gets a usable record, and text it cannot read is kept, committed, before anything
// can overwrite it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <random>

#include "fuzz/mutations.h"
#include "runtime/core/engine.h"
#include "runtime/io/json_read.h"
#include "runtime/io/sqlite_prefs.h"
#include "save/data_manager.h"
#include "save/game_const.h"
#include "tests/reliability/bad_input.h"
#include "tests/save/test_clock.h"

namespace boltfall::reliability {
namespace {

constexpr size_t kRecordTruncations = 120;  // prefixes of a full record tried
constexpr int kRecordMutations = 200;       // random damages of a full record tried
constexpr int32_t kPlayedCoins = 7;   // what the player earns after loading, to check it is kept

enum class Outcome { Read, Kept };

class RecordBadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.services().clock = clock;
    // Memory-backed when the machine has it: the store's commits wait for the disk otherwise.
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "boltfall-record-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }

  int Today() const { return GameConst::DayNumber(clock->now); }

  // A record with progress in every kind of field, as the game writes it.
  static std::string ProgressedText() {
    PlayerRecord r = PlayerRecord::New(500);
    r.isNew = false;
    r.level = 41;
    r.coin = 98765;
    r.screwUnlockStatus = {true, false, true};
    r.superHardBest = {0, 93, 127};
    r.playedChallengeLevels = {0, 1, 2, 3};
    r.isMusicOn = false;
    return ToStoredText(r);
  }

  // Stores `text` as the record in a fresh on-disk store, launches, plays a little, saves, and
  // checks that the launch went one of the two sound ways. Returns which one.
  Outcome Launch(const std::string& text) {
    const std::string db = (folder / ("prefs" + std::to_string(round++) + ".sqlite3")).string();
    {
      rt::SqlitePreferenceStore store(db);
      store.SetString(DataManager::DATA_SAVED, text);
      EXPECT_TRUE(store.Flush());
    }
    auto store = std::make_shared<rt::SqlitePreferenceStore>(db);
    engine.services().prefs = store;
    rt::GameObject* go = engine.CreateObject("DataManager");
    DataManager* dm = go->AddComponent<DataManager>();
    dm->LoadData();
    loaded = dm->dataSaved;

    Outcome outcome = Outcome::Read;
    PlayerRecord expected;
    try {
      expected = ParseStoredText(text, Today());
    } catch (const rt::DataError&) {
      outcome = Outcome::Kept;
    }
    if (outcome == Outcome::Read && !expected.isNew) {
      // Read as stored, the launch counted.
      EXPECT_EQ(dm->dataSaved.totalSession, expected.totalSession + 1);
      EXPECT_EQ(dm->dataSaved.coin, expected.coin);
      EXPECT_EQ(dm->dataSaved.level, expected.level);
    } else {
      // A new record, as on a first launch.
      PlayerRecord fresh = PlayerRecord::New(Today());
      fresh.isNew = false;
      EXPECT_EQ(dm->dataSaved, fresh);
    }
    EXPECT_FALSE(dm->dataSaved.isNew);
    EXPECT_EQ(store->HasKey(DataManager::DATA_SAVED_UNREADABLE), outcome == Outcome::Kept);

    // Usable: what is played now survives a save and a restart, and the kept text stays as it was.
    dm->dataSaved.coin += kPlayedCoins;
    const int32_t coins = dm->dataSaved.coin;
    dm->SaveData();
    engine.DestroyImmediate(go);
    engine.services().prefs.reset();
    store.reset();
    rt::SqlitePreferenceStore reopened(db);
    EXPECT_EQ(ParseStoredText(reopened.GetString(DataManager::DATA_SAVED, ""), Today()).coin, coins);
    if (outcome == Outcome::Kept) {
      EXPECT_EQ(reopened.GetString(DataManager::DATA_SAVED_UNREADABLE, ""), text) << "kept text differs";
    }
    return outcome;
  }

  rt::Engine engine;
  std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
  std::filesystem::path folder;  // the stores of the test's launches
  int round = 0;
  PlayerRecord loaded;  // the record the last launch gave the game
};

TEST_F(RecordBadInputTest, EveryCorpusFileLoadsOrIsKept) {
  const std::vector<CorpusFile> files = CorpusFiles();
  BOLTFALL_REQUIRE_CORPUS(files);
  int kept = 0;
  for (const CorpusFile& file : files) {
    SCOPED_TRACE(file.name);
    const Outcome outcome = Launch(file.text);
    if (file.mustReject()) {
      EXPECT_EQ(outcome, Outcome::Kept) << "a text that is not JSON was read";
    }
    kept += outcome == Outcome::Kept;
  }
  // Only a handful of the corpus files are JSON objects at all.
  EXPECT_GT(kept, int(files.size()) * 9 / 10);
}

TEST_F(RecordBadInputTest, ARecordCutShortIsAlwaysKept) {
  for (const std::string& prefix : fuzz::Truncations(ProgressedText(), kRecordTruncations)) {
    SCOPED_TRACE(prefix.size());
    EXPECT_EQ(Launch(prefix), Outcome::Kept);
  }
}

TEST_F(RecordBadInputTest, DamagedRecordsLoadOrAreKept) {
  const std::string good = ProgressedText();
  std::mt19937 random(11);
  int kept = 0;
  for (int i = 0; i < kRecordMutations; ++i) {
    const std::string damaged = fuzz::Mutate(good, random);
    SCOPED_TRACE(damaged);
    kept += Launch(damaged) == Outcome::Kept;
  }
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, kRecordMutations) << "some damages (a digit changed) still read as a record";
}

TEST_F(RecordBadInputTest, HugeAndHostileValuesNeverPassAsAnotherNumber) {
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  struct Case {
    std::string text;
    Outcome outcome;
  };
  const Case cases[] = {
      {R"({"isNew":false,"coin":1e400})", Outcome::Kept},
      {R"({"isNew":false,"coin":-1e400})", Outcome::Kept},
      {R"({"isNew":false,"coin":18446744073709551616})", Outcome::Kept},
      {R"({"isNew":false,"coin":9223372036854775808})", Outcome::Kept},
      {R"({"isNew":false,"level":2147483648})", Outcome::Kept},
      {R"({"isNew":false,"level":1E9})", Outcome::Read},  // a whole number, written with an exponent
      {R"({"isNew":false,"superHardBest":[)" + std::string(100000, '1') + "]}", Outcome::Kept},
      {R"({"isNew":false,"screwCurrent":)" + deep + "}", Outcome::Kept},
      {R"({"isNew":false,"x":")" + std::string(1 << 20, 'x') + "\"}", Outcome::Read},  // unknown: ignored
      {std::string(R"({"isNew":false,"coin":5)") + '\0' + R"(00})", Outcome::Kept},
      {"{\"isNew\":false,\"coin\":\"\xc0\xaf\"}", Outcome::Kept},
      {"\xef\xbb\xbf{\"isNew\":false,\"coin\":12}", Outcome::Read},
      {R"({"isNew":false,"coin":12,"coin":"twelve"})", Outcome::Kept},  // the last one counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    EXPECT_EQ(Launch(c.text), c.outcome);
  }
}

TEST_F(RecordBadInputTest, AHugeListOfTheRightKindLoadsWhole) {
  PlayerRecord r = PlayerRecord::New(500);
  r.isNew = false;
  r.superHardBest.assign(200000, 59);
  ASSERT_EQ(Launch(ToStoredText(r)), Outcome::Read);
  EXPECT_EQ(loaded.superHardBest, r.superHardBest);
}

// Record and backup stored as values of another kind than text (written by another program):
// each unreadable one is kept aside before the next save can overwrite it, and a readable
// backup is what the game plays on.
TEST_F(RecordBadInputTest, ValuesOfAnotherKindAreKeptAsideAndTheBackupIsUsed) {
  const std::string good = ProgressedText();
  struct Case {
    const char* name;
    const char* record;  // SQL literal
    const char* backup;  // SQL literal, or null for none
    bool backupUsed;
    int keptAside;
  };
  const std::string goodLiteral = "'" + good + "'";
  const Case cases[] = {
      {"blob record, text backup", "x'7B226C6576656C223A397D'", goodLiteral.c_str(), true, 1},
      {"real record, text backup", "3.25", goodLiteral.c_str(), true, 1},
      {"blob record, no backup", "x'00FF'", nullptr, false, 1},
      {"blob record, blob backup", "x'01'", "x'02'", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string db = (folder / (std::string("kind") + std::to_string(round++) + ".sqlite3")).string();
    rt::SqlitePreferenceStore(db).Flush();  // creates the table
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    std::string sql = std::string("INSERT INTO prefs VALUES ('DataSaved', ") + c.record + ")";
    if (c.backup) sql += std::string(", ('DataSavedBackup', ") + c.backup + ")";
    ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);

    auto store = std::make_shared<rt::SqlitePreferenceStore>(db);
    engine.services().prefs = store;
    rt::GameObject* go = engine.CreateObject("DataManager");
    DataManager* dm = go->AddComponent<DataManager>();
    dm->LoadData();
    EXPECT_EQ(dm->dataSaved.coin, c.backupUsed ? ParseStoredText(good, Today()).coin : 0);
    dm->SaveData();
    engine.DestroyImmediate(go);
    engine.services().prefs.reset();
    store.reset();

    rt::SqlitePreferenceStore reopened(db);
    int kept = 0;
    for (std::string key = DataManager::DATA_SAVED_UNREADABLE; reopened.HasKey(key);
         key = DataManager::DATA_SAVED_UNREADABLE + std::to_string(++kept + 1)) {
    }
    EXPECT_EQ(kept, c.keptAside);
    EXPECT_NO_THROW(ParseStoredText(reopened.GetString(DataManager::DATA_SAVED, ""), Today())) << "saved as text again";
  }
}

}  // namespace
}  // namespace boltfall::reliability
