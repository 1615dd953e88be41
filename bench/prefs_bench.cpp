// Flushing one 10 kB string value through the preference store (kept in memory, written as one
// transaction on flush) beside a bare SQLite upsert of the same text in a WAL/FULL database;
// prints the ratio of the two.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/ratio_main.h"
#include "runtime/io/sqlite_prefs.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kValueBytes = 10 * 1024;

fs::path TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "boltfall-prefs-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

// The value changes every flush, as a saved record does.
std::string Value(int64_t round) {
  std::string text(kValueBytes, 'x');
  std::snprintf(text.data(), 24, "%020lld", static_cast<long long>(round));
  return text;
}

void BM_PreferenceStoreFlush(benchmark::State& state) {
  const fs::path folder = TempFolder();
  {
    rt::SqlitePreferenceStore store((folder / "prefs.sqlite3").string());
    int64_t round = 0;
    for (auto _ : state) {
      store.SetString("DataSaved", Value(++round));
      if (!store.Flush()) state.SkipWithError("flush failed");
    }
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_PreferenceStoreFlush)->Unit(benchmark::kMicrosecond);

// The least the same work needs: one prepared upsert in its own transaction.
void BM_BareSqliteUpsert(benchmark::State& state) {
  const fs::path folder = TempFolder();
  sqlite3* db = nullptr;
  sqlite3_open((folder / "bare.sqlite3").c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
               "CREATE TABLE t (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)", nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     -1, &upsert, nullptr);
  int64_t round = 0;
  for (auto _ : state) {
    const std::string value = Value(++round);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_reset(upsert);
    sqlite3_bind_text(upsert, 1, "DataSaved", -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError("upsert failed");
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  fs::remove_all(folder);
}
BENCHMARK(BM_BareSqliteUpsert)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv, {{"BM_PreferenceStoreFlush", "BM_BareSqliteUpsert", "preference store flush / bare SQLite upsert"}});
}
