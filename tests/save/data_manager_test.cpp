/*
 * Plays launches, pauses and quits of a DataManager against a preference store in memory and a
 * clock set by hand, then reads back both the live record and the stored text. The fixture puts
 * the store and the clock into the engine's services first, so a test prepares stored text, calls
 * Launch and looks at the result. The recovery tests do the same with texts that cannot be parsed,
 * and follow which copy is used and where the damaged text is kept.
 */
#include "save/data_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "runtime/core/engine.h"
#include "runtime/core/log.h"
#include "runtime/io/memory_prefs.h"
#include "save/game_const.h"
#include "tests/save/test_clock.h"

namespace boltfall {
namespace {

// A store whose commits fail until told otherwise.
class FailingStore : public rt::MemoryPreferenceStore {
 public:
  bool failFlush = true;
  // While failing, the base Flush is not reached, so flushCount counts only the commits that went
  // through. SetString is not overridden, so texts still land in memory.
  bool Flush() override { return failFlush ? false : MemoryPreferenceStore::Flush(); }
};

class DataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.services().prefs = prefs;
    engine.services().clock = clock;
    clock->now = {2024, 6, 10, 9, 30, 0};
  }
  // Loads by a direct call, without running a frame. Anything the launch should find must be in
  // the store beforehand. The reference points into a component that belongs to the engine, so it
  // must not outlive the fixture.
  DataManager& Launch() {
    DataManager* dm = engine.CreateObject("DataManager")->AddComponent<DataManager>();
    dm->LoadData();
    return *dm;
  }
  int Today() const { return GameConst::DayNumber(clock->now); }
  // Writes only the main copy; a test that needs a backup sets that key itself.
  void Store(const PlayerRecord& r) { prefs->SetString(DataManager::DATA_SAVED, ToStoredText(r)); }

  rt::Engine engine;
  std::shared_ptr<rt::MemoryPreferenceStore> prefs = std::make_shared<rt::MemoryPreferenceStore>();
  std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
};

TEST_F(DataManagerTest, FirstLaunchMakesANewRecordAndCountsNoSession) {
  const PlayerRecord& r = Launch().dataSaved;
  // PlayerRecord::New makes records with isNew true, so the launch itself has to clear the flag.
  EXPECT_FALSE(r.isNew);
  EXPECT_EQ(r.daysPlayed, 1);
  EXPECT_EQ(r.totalSession, 0);
  EXPECT_EQ(r.totalDays, 0);
  EXPECT_EQ(r.timeInstall, Today());
  EXPECT_EQ(r.timeLastOpen, Today());
  EXPECT_EQ(r.cpStartLevel, -1);
  EXPECT_EQ(r.cpEndLevel, -1);
  EXPECT_TRUE(r.isMusicOn && r.isSoundOn && r.isVibrate);
  EXPECT_TRUE(r.screwUnlockStatus.empty() && r.superHardCardStatus.empty());
}

TEST_F(DataManagerTest, LaunchesCountSessionsAndDays) {
  struct Case {
    const char* name;
    // A negative number puts the stored days in the future, as if the clock had since been set
    // back.
    int daysSinceLastOpen;
    int expectDaysPlayed, expectTotalDays;
  };
  // Installed 3 days ago, last opened on the install day (daysPlayed 1).
  const Case cases[] = {
      {"same day", 0, 1, 0},
      {"three days later", 3, 2, 3},
      {"clock set back a day", -1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New uses the same day for the install and the last opening. Three days later totalDays is
    // therefore 3, but daysPlayed rises by just one, from 1 to 2, because it counts days with a
    // launch. With the clock set back neither moves, and totalDays stays at 0 instead of becoming
    // -1.
    PlayerRecord old = PlayerRecord::New(Today() - c.daysSinceLastOpen);
    // Without this the record would still carry the mark of a first launch, which counts no
    // session.
    old.isNew = false;
    old.totalSession = 4;
    Store(old);
    const PlayerRecord& r = Launch().dataSaved;
    EXPECT_EQ(r.totalSession, 5);
    EXPECT_EQ(r.daysPlayed, c.expectDaysPlayed);
    EXPECT_EQ(r.totalDays, c.expectTotalDays);
    EXPECT_EQ(r.timeLastOpen, Today());
    EXPECT_EQ(r.timeInstall, old.timeInstall);
  }
}

TEST_F(DataManagerTest, SavesWholeRecordOnPauseResumeAndQuitButNotBeforeLoading) {
  DataManager* dm = engine.CreateObject("DataManager")->AddComponent<DataManager>();
  engine.Frame(1.f / 60);
  // A pause before loading must not write: the manager does not hold the player's record yet, and
  // saving would put an empty one over stored progress.
  engine.NotifyPause(true);
  EXPECT_FALSE(prefs->HasKey(DataManager::DATA_SAVED));
  EXPECT_EQ(prefs->flushCount, 0);

  dm->LoadData();
  // Starts at 0 although the data has just been loaded, so loading a new record must not commit
  // anything, and each event below must commit exactly once.
  int flushes = 0;
  // Raises the expected count on each call, so it has to be called once after every event. The
  // coins differ each time, which exposes a text left over from an earlier save.
  auto expectSavedWithCoins = [&](int coins) {
    EXPECT_EQ(prefs->flushCount, ++flushes);
    EXPECT_EQ(ParseStoredText(prefs->GetString(DataManager::DATA_SAVED, ""), 0).coin, coins);
    EXPECT_EQ(prefs->GetString(DataManager::DATA_SAVED_BACKUP, ""), prefs->GetString(DataManager::DATA_SAVED, ""));
    EXPECT_EQ(dm->dataBackup, dm->dataSaved);
  };
  dm->dataSaved.coin = 10;
  engine.NotifyPause(true);
  expectSavedWithCoins(10);
  dm->dataSaved.coin = 20;
  engine.NotifyPause(false);
  expectSavedWithCoins(20);
  dm->dataSaved.coin = 30;
  engine.NotifyQuit();
  expectSavedWithCoins(30);
}

TEST_F(DataManagerTest, AFailedCommitIsLoggedAndRetriedAtTheNextSave) {
  auto failing = std::make_shared<FailingStore>();
  // Has to replace the store before Launch, so that the manager loads from and saves to the
  // failing one.
  engine.services().prefs = failing;
  DataManager& dm = Launch();
  dm.dataSaved.coin = 5;
  // Created after the launch, so only messages from saving are counted.
  rt::LogCapture log;
  dm.SaveData();
  EXPECT_EQ(log.Count("Save Data Error:", rt::LogLevel::Error), 1);
  EXPECT_EQ(dm.dataSaved.coin, 5);
  failing->failFlush = false;
  dm.SaveData();
  // The first attempt never reached the counter, so 1 means the second save did commit.
  EXPECT_EQ(failing->flushCount, 1);
  EXPECT_EQ(ParseStoredText(failing->GetString(DataManager::DATA_SAVED, ""), 0).coin, 5);
}

TEST_F(DataManagerTest, StoredListsLongerThanTheCatalogueKeepTheirEntries) {
  PlayerRecord old = PlayerRecord::New(Today());
  old.isNew = false;
  // Loading must not trim a list to the number of items the game knows, or the next save would
  // lose the rest for good.
  old.screwSpecialUnlockStatus.assign(500, 2);
  Store(old);
  DataManager& dm = Launch();
  dm.SaveData();
  EXPECT_EQ(ParseStoredText(prefs->GetString(DataManager::DATA_SAVED, ""), 0).screwSpecialUnlockStatus.size(), 500u);
}

// The recovery paths for a "DataSaved" that cannot be read.
class DataManagerRecoveryTest : public DataManagerTest {
 protected:
  // Level 57 and 1234 coins cannot be mistaken for a new record, which has 0 for both, so they
  // show which copy was used.
  PlayerRecord Progressed() {
    PlayerRecord r = PlayerRecord::New(Today() - 2);
    r.isNew = false;
    r.level = 57;
    r.coin = 1234;
    return r;
  }
};

TEST_F(DataManagerRecoveryTest, UnreadableRecordFallsBackToTheBackupCopy) {
  // Valid JSON with the wrong type for coin, so the failure comes from reading the member and the
  // log can name it.
  prefs->SetString(DataManager::DATA_SAVED, R"({"coin":"lots"})");
  prefs->SetString(DataManager::DATA_SAVED_BACKUP, ToStoredText(Progressed()));
  rt::LogCapture log;
  const PlayerRecord& r = Launch().dataSaved;
  EXPECT_EQ(log.Count("Load Data Error:DataSaved.coin", rt::LogLevel::Error), 1);
  EXPECT_EQ(r.level, 57);
  EXPECT_EQ(r.coin, 1234);
  EXPECT_EQ(r.totalSession, 1);  // the launch is counted as for any readable record
  EXPECT_EQ(r.timeLastOpen, Today());
}

TEST_F(DataManagerRecoveryTest, WhenNothingCanBeReadTheTextIsKeptBeforeANewRecordOverwritesIt) {
  // Well formed, but 5000000000 is above the 32-bit limit of 2147483647. The backup below fails in
  // another way: its text breaks off.
  const std::string unreadable = R"({"isNew":false,"level":57,"coin":5000000000})";
  const std::string badBackup = "{\"level\":";
  prefs->SetString(DataManager::DATA_SAVED, unreadable);
  prefs->SetString(DataManager::DATA_SAVED_BACKUP, badBackup);
  rt::LogCapture log;
  DataManager& dm = Launch();
  // One error for each of the two copies.
  EXPECT_EQ(log.Count("Load Data Error:", rt::LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("DataSavedUnreadable"));
  // Kept and committed at once, before any save.
  EXPECT_GE(prefs->flushCount, 1);
  EXPECT_EQ(prefs->GetString("DataSavedUnreadable", ""), unreadable);
  EXPECT_EQ(prefs->GetString("DataSavedUnreadable2", ""), badBackup);
  // The game starts a new record as on a first launch, so what is played from now on is kept.
  EXPECT_FALSE(dm.dataSaved.isNew);
  EXPECT_EQ(dm.dataSaved.level, 0);
  EXPECT_EQ(dm.dataSaved.totalSession, 0);
  EXPECT_EQ(dm.dataSaved.timeInstall, Today());

  // Saving the new record must replace only the main text; both kept texts stay as they were.
  dm.dataSaved.level = 3;
  dm.SaveData();
  EXPECT_EQ(ParseStoredText(prefs->GetString(DataManager::DATA_SAVED, ""), 0).level, 3);
  EXPECT_EQ(prefs->GetString("DataSavedUnreadable", ""), unreadable);
  EXPECT_EQ(prefs->GetString("DataSavedUnreadable2", ""), badBackup);
}

// With the first slot taken, the newly damaged text goes to the second one, and the older text is
// left alone.
TEST_F(DataManagerRecoveryTest, ALaterUnreadableRecordDoesNotReplaceAnEarlierKeptOne) {
  prefs->SetString("DataSavedUnreadable", "first damaged text");
  prefs->SetString(DataManager::DATA_SAVED, "second damaged text");
  Launch();
  EXPECT_EQ(prefs->GetString("DataSavedUnreadable", ""), "first damaged text");
  EXPECT_EQ(prefs->GetString("DataSavedUnreadable2", ""), "second damaged text");
}

}  // namespace
}  // namespace boltfall
