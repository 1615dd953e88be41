// A well-formed record written for other lists (an older game, a hand edit): the launch brings
// what it indexes into the shipped lists, warns once, opens a board, and keeps the stored text as
// it was until the next save; counters at the int32 limit stay there.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "app/headless_game.h"
#include "catalogue/game_config.h"
#include "puzzle/level_data.h"
#include "puzzle/level_manager.h"
#include "runtime/core/log.h"
#include "runtime/io/prefs.h"
#include "runtime/io/sqlite_prefs.h"
#include "save/data_manager.h"
#include "tests/e2e/game_session.h"

namespace boltfall::e2e {
namespace {

constexpr float kRepairLaunchSeconds = 15;

struct DamagedRecord {
  const char* name;
  std::function<void(PlayerRecord&)> damage;
  bool warns;       // brought into range, with the one warning
  int loadedIndex;  // index in its list of the level on the board
  std::function<void(const PlayerRecord&)> check;  // the live record after launch, and the saved one
};

TEST(DamagedRecord, ARecordPastTheListsLaunchesToABoardAndIsStoredAsItWasUntilTheNextSave) {
  const int normal = int(NormalLevels().size());
  const int challenges = puzzle::CountLevelFiles((ShippedGameData() / "levels").string(), puzzle::LevelList::Challenge);
  const DamagedRecord cases[] = {
      {"level index of a longer list", [&](PlayerRecord& r) { r.level = r.indexLevel = normal; }, true, normal - 1,
       [&](const PlayerRecord& r) { EXPECT_EQ(r.indexLevel, normal - 1); }},
      {"screw skin of a longer series", [](PlayerRecord& r) { r.screwCurrent = 999; }, true, 0,
       [](const PlayerRecord& r) { EXPECT_EQ(r.screwCurrent, 0); }},
      {"challenge index of a longer list",
       [](PlayerRecord& r) { r.level = r.indexLevel = 12, r.isChallenge = true, r.challengeLevel = 999; }, true,
       999 % challenges, [&](const PlayerRecord& r) { EXPECT_EQ(r.challengeLevel, 999 % challenges); }},
      {"counters at the limit",
       [](PlayerRecord& r) { r.totalSession = INT_MAX, r.daysPlayed = INT_MAX, r.timeInstall = INT_MIN; }, false, 0,
       [](const PlayerRecord& r) {
         EXPECT_EQ(r.totalSession, INT_MAX);
         EXPECT_EQ(r.daysPlayed, INT_MAX);
         EXPECT_EQ(r.totalDays, INT_MAX);
       }},
  };
  for (const DamagedRecord& c : cases) {
    SCOPED_TRACE(c.name);
    TempDataDir dir;
    PlayerRecord record = PlayerRecord::New(0);
    record.isNew = false;
    c.damage(record);
    const std::string text = ToStoredText(record);
    {
      auto store = rt::OpenPreferenceStore(dir.path().string());
      store->SetString(DataManager::DATA_SAVED, text);
      store->SetString(DataManager::DATA_SAVED_BACKUP, text);
      store->SetInt(GameConfig::RESET_CHALLENGE, 1);  // a returning player: the one-time reset is behind
      ASSERT_TRUE(store->Flush());
    }
    rt::LogCapture log;
    {
      GameSession s(dir.path());
      ASSERT_TRUE(s.WaitForBoard(kRepairLaunchSeconds)) << "no board after the launch";
      EXPECT_EQ(log.Count("points past the shipped lists", rt::LogLevel::Warning), c.warns ? 1 : 0);
      EXPECT_EQ(LevelManager::Ins().indexLevel, c.loadedIndex);
      c.check(s.record());
      EXPECT_EQ(s.engine().services().prefs->GetString(DataManager::DATA_SAVED, ""), text) << "changed before a save";
      s.Quit();
    }
    rt::SqlitePreferenceStore reopened((dir.path() / "prefs.sqlite3").string());
    c.check(ParseStoredText(reopened.GetString(DataManager::DATA_SAVED, ""), 0));
  }
}

}  // namespace
}  // namespace boltfall::e2e
