// Saving the player record (serialise a full record, store it with its backup copy, commit to
// SQLite) beside a bare SQLite write of the same text in one transaction; prints the ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "bench/ratio_main.h"
#include "catalogue/game_config.h"
#include "catalogue/game_config_file.h"
#include "runtime/core/engine.h"
#include "runtime/io/sqlite_prefs.h"
#include "save/data_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPlayedLevels = 240;  // a long-played record: many challenge levels started

fs::path TempDir(const char* name) {
  fs::path dir = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A record with every per-card list at the shipped catalogue's size and progress in every field.
boltfall::PlayerRecord FullRecord(rt::Engine& engine, boltfall::DataManager& dm) {
  auto* config = engine.CreateObject("GameConfig")->AddComponent<boltfall::GameConfig>();
  boltfall::LoadCatalogueFile(*config, std::string(BOLTFALL_SOURCE_DIR) + "/data/catalogue.json");
  dm.LoadData();
  config->SetupShopConfig();
  config->SetupSuperHardConfig();
  boltfall::PlayerRecord& r = dm.dataSaved;
  r.level = r.indexLevel = 1234;
  r.coin = 987654;
  r.screwUnlockStatus.flip();
  for (int i = 0; i < kPlayedLevels; ++i) r.playedChallengeLevels.push_back(i);
  for (int32_t& best : r.superHardBest) best = 321;
  return r;
}

void BM_SaveData(benchmark::State& state) {
  const fs::path dir = TempDir("boltfall-save-bench");
  rt::Engine engine;
  engine.services().prefs = std::make_shared<rt::SqlitePreferenceStore>((dir / "prefs.sqlite3").string());
  auto* dm = engine.CreateObject("DataManager")->AddComponent<boltfall::DataManager>();
  FullRecord(engine, *dm);
  for (auto _ : state) {
    ++dm->dataSaved.totalSession;  // a changed record every time, as at a real pause
    dm->SaveData();
  }
  state.counters["bytes"] = double(boltfall::ToStoredText(dm->dataSaved).size());
  fs::remove_all(dir);
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

void Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
}

// The least the same save needs: one upsert of the record's text in one transaction, same
// journal and durability settings.
void BM_BareSqliteWrite(benchmark::State& state) {
  const fs::path dir = TempDir("boltfall-sqlite-bench");
  // Two texts that differ as consecutive saves do: SQLite skips writing an unchanged value.
  std::string texts[2];
  {
    rt::Engine engine;
    auto* dm = engine.CreateObject("DataManager")->AddComponent<boltfall::DataManager>();
    boltfall::PlayerRecord record = FullRecord(engine, *dm);
    for (std::string& text : texts) {
      ++record.totalSession;
      text = boltfall::ToStoredText(record);
    }
  }
  size_t next = 0;
  sqlite3* db = nullptr;
  sqlite3_open((dir / "bare.sqlite3").string().c_str(), &db);
  Exec(db, "PRAGMA journal_mode=WAL");
  Exec(db, "PRAGMA synchronous=FULL");
  Exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs (key, value) VALUES ('DataSaved', ?1) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     -1, &upsert, nullptr);
  for (auto _ : state) {
    Exec(db, "BEGIN IMMEDIATE");
    sqlite3_reset(upsert);
    const std::string& text = texts[next++ % 2];
    sqlite3_bind_text(upsert, 1, text.data(), int(text.size()), SQLITE_STATIC);
    sqlite3_step(upsert);
    Exec(db, "COMMIT");
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  fs::remove_all(dir);
}
BENCHMARK(BM_BareSqliteWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"BM_SaveData", "BM_BareSqliteWrite", "SaveData / bare SQLite write"}});
}
