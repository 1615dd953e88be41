// A process killed at random moments while it saves the record over and over: the record read
// afterwards is always one whole save, never a mix of two or a damaged text.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "runtime/core/engine.h"
#include "runtime/io/sqlite_prefs.h"
#include "save/data_manager.h"

namespace boltfall {
namespace {

constexpr int kKills = 25;  // per test run; BOLTFALL_SAVE_KILLS raises it for the soak of scripts/test.sh

int Kills() {
  const char* soak = std::getenv("BOLTFALL_SAVE_KILLS");
  return soak && std::atoi(soak) > 0 ? std::atoi(soak) : kKills;
}

constexpr int kMinRunMicros = 3000, kMaxRunMicros = 40000;  // how long the child saves before the kill

// Generation g of the record: every field it touches is derived from g, so a mix of two saves
// cannot pass the check.
void Fill(PlayerRecord& r, int32_t g) {
  r.coin = g;
  r.level = g * 3;
  r.indexLevel = g * 7;
  r.screwUnlockStatus.assign(size_t(g % 40), g % 2 == 0);
  r.superHardBest.assign(size_t(g % 25), g);
  r.playedChallengeLevels.assign(size_t(g % 30), -g);
}

bool IsGeneration(const PlayerRecord& r, int32_t g) {
  PlayerRecord expected = r;
  Fill(expected, g);
  return r == expected;
}

[[noreturn]] void SaveForever(const std::string& db) {
  rt::Engine engine;
  engine.services().prefs = std::make_shared<rt::SqlitePreferenceStore>(db);
  auto* dm = engine.CreateObject("DataManager")->AddComponent<DataManager>();
  dm->LoadData();
  for (int32_t g = dm->dataSaved.coin + 1;; ++g) {
    Fill(dm->dataSaved, g);
    dm->SaveData();
  }
}

TEST(SaveKill, AKilledSaveLeavesAWholeOldOrNewRecord) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("boltfall-kill-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string db = (dir / "prefs.sqlite3").string();
  std::mt19937 random(7);
  int32_t last = 0;
  const int kills = Kills();
  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(db);
    usleep(useconds_t(std::uniform_int_distribution<int>(kMinRunMicros, kMaxRunMicros)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    rt::SqlitePreferenceStore store(db);  // opened after the kill, closed before the next fork
    if (!store.HasKey(DataManager::DATA_SAVED)) continue;  // killed before the first save
    const std::string text = store.GetString(DataManager::DATA_SAVED, "");
    PlayerRecord record;
    ASSERT_NO_THROW(record = ParseStoredText(text, 0)) << text.substr(0, 80);
    EXPECT_TRUE(IsGeneration(record, record.coin)) << text.substr(0, 120);
    EXPECT_GE(record.coin, last) << "a committed save was lost";
    EXPECT_EQ(store.GetString(DataManager::DATA_SAVED_BACKUP, ""), text) << "record and backup commit together";
    last = record.coin;
  }
  EXPECT_GT(last, kills) << "the children saved too little for the test to mean anything";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace boltfall
