/*
 * Checks the SQLite preference store against real files: what survives a reopen, a failed commit,
 * a killed process or a damaged file. Setters and deletes change what readers see at once, but
 * reach the database only through Flush or FlushUnsynced. Many tests therefore write in one store,
 * close it, and judge the result through a second one on the same path. Tests that use Open talk
 * to the SQLite store directly, while those that call OpenPreferenceStore also cover its fallback
 * to a store in memory. Crash tests fork a child that writes and dies by SIGKILL, so none of its
 * destructors run.
 */
#include "runtime/io/sqlite_prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "runtime/core/log.h"
#include "runtime/io/memory_prefs.h"

namespace fs = std::filesystem;

namespace {

class SqlitePrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the X characters in place, so it needs a mutable string,
    // and the path is taken from that string afterwards.
    std::string pattern = (fs::temp_directory_path() / "boltfall-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // A test may have made the folder read-only, and its entries could not be deleted then. The
    // error code keeps a failed cleanup from throwing.
    fs::permissions(folder_, fs::perms::owner_all, ec);
    fs::remove_all(folder_, ec);
  }
  std::string DbPath() const { return (folder_ / "prefs.sqlite3").string(); }
  // Goes past OpenPreferenceStore, so a test using this cannot be handed the memory store by
  // mistake.
  std::unique_ptr<rt::SqlitePreferenceStore> Open() const {
    return std::make_unique<rt::SqlitePreferenceStore>(DbPath());
  }
  void WriteFile(const std::string& bytes) const {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // when this returns.
    std::ofstream(DbPath(), std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string ReadFile() const {
    std::ifstream in(DbPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path folder_;
};

TEST_F(SqlitePrefsTest, FlushedValuesSurviveReopenWithTheirKind) {
  {
    auto store = Open();
    store->SetString("name", "plate");
    store->SetString("digits", "42");  // text that looks like a number stays text
    store->SetInt("coins", 1250);
    store->SetInt("min", INT32_MIN);
    store->SetInt("max", INT32_MAX);
    store->SetString("empty", "");
    store->SetInt("gone", 7);
    ASSERT_TRUE(store->Flush());
    // Both keys are already in the table from the first flush, so the second one must delete a
    // stored row and overwrite another.
    store->DeleteKey("gone");
    store->SetInt("coins", 1300);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(store->PendingCount(), 0u);
  }
  auto store = Open();
  EXPECT_EQ(store->GetString("name"), "plate");
  EXPECT_EQ(store->GetString("digits"), "42");
  // Reading a key as the wrong kind gives the fallback and does not convert: the text 42 is not
  // the number 42.
  EXPECT_EQ(store->GetInt("digits", -1), -1);
  EXPECT_EQ(store->GetInt("coins"), 1300);
  EXPECT_EQ(store->GetString("coins", "none"), "none");
  EXPECT_EQ(store->GetInt("min"), INT32_MIN);
  EXPECT_EQ(store->GetInt("max"), INT32_MAX);
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->GetString("empty", "x"), "");
  EXPECT_FALSE(store->HasKey("gone"));
}

TEST_F(SqlitePrefsTest, UnflushedChangesAreLostOnReopen) {
  {
    auto store = Open();
    store->SetInt("level", 3);
    store->SetString("skin", "gold");
    ASSERT_TRUE(store->Flush());
    store->SetInt("level", 4);
    store->DeleteKey("skin");
    store->SetString("new", "value");
    // Readers see the change at once, before any flush.
    EXPECT_EQ(store->GetInt("level"), 4);
    EXPECT_FALSE(store->HasKey("skin"));
  }
  // The first store went out of scope with three changes pending. Its destructor must not write
  // them, so the values of the last flush come back.
  auto store = Open();
  EXPECT_EQ(store->GetInt("level"), 3);
  EXPECT_EQ(store->GetString("skin"), "gold");
  EXPECT_FALSE(store->HasKey("new"));
}

TEST_F(SqlitePrefsTest, KeysWithSqlMetacharactersAreStoredVerbatim) {
  // The key with a zero byte is followed by plain "nul", the same text up to that byte. A store
  // that cut keys at the zero byte would merge the two and lose value 8.
  const std::vector<std::string> keys = {
      "'", "\"", "a'); DROP TABLE prefs; --", "%", "_", "a%", "key with spaces", "",
      std::string("nul\0inside", 10), "nul", "\xc3\xa9\xe2\x9c\x93", "?1", ":name", "\\",
  };
  {
    auto store = Open();
    // Each key stores its own index, so two keys that get mixed up show as a wrong number.
    for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int32_t>(i));
    ASSERT_TRUE(store->Flush());
  }
  auto store = Open();
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int32_t>(i)) << "key #" << i;
  }
  // Wildcards match themselves only.
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("ab"));
  // If the delete matched by pattern, this key would clear the whole table; the keys at index 5
  // and 4 must still be there.
  store->DeleteKey("%");
  ASSERT_TRUE(store->Flush());
  auto reopened = Open();
  EXPECT_FALSE(reopened->HasKey("%"));
  EXPECT_EQ(reopened->GetInt("a%", -1), 5);
  EXPECT_EQ(reopened->GetInt("_", -1), 4);
}

TEST_F(SqlitePrefsTest, FailedFlushKeepsChangesForTheNextOne) {
  auto store = Open();
  store->SetInt("level", 1);
  ASSERT_TRUE(store->Flush());
  store->SetInt("level", 2);

  // Another connection holds the write lock, so the commit cannot happen.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without having to change anything first.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    rt::LogCapture log;
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(log.Count("cannot", rt::LogLevel::Error), 1);
  }
  // The failed flush must neither drop the change nor hide it from readers, since the next flush
  // has to commit it.
  EXPECT_EQ(store->PendingCount(), 1u);
  EXPECT_EQ(store->GetInt("level"), 2);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_TRUE(store->Flush());
  // Closes the store before the reopen, so the value read next comes from disk.
  store.reset();
  EXPECT_EQ(Open()->GetInt("level"), 2);
}

// A writer killed at arbitrary moments while flushing: every reopen sees one whole generation.
TEST_F(SqlitePrefsTest, KilledWriterLeavesOneWholeGeneration) {
  constexpr int kKeys = 200;
  constexpr int kRounds = 6;
  // All rounds use the same database, so each new writer starts on what the previous killed one
  // left behind.
  for (int round = 0; round < kRounds; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rt::SqlitePreferenceStore store(DbPath());
      // The child has no way out of this loop except the kill, so it never runs on into the
      // parent's part of the test. One pass makes 400 changes and commits them with a single
      // flush.
      for (int generation = 1;; ++generation) {
        for (int k = 0; k < kKeys; ++k) {
          store.SetInt("k" + std::to_string(k), generation);
          store.SetString("s" + std::to_string(k), std::string(64, char('a' + generation % 26)));
        }
        store.Flush();
      }
    }
    // The delay grows from 20000 microseconds in round 0 to 59595 in round 5, so the kills land at
    // different points of the writer's work.
    usleep(static_cast<useconds_t>(20000 + round * 7919));
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so its locks are released before the parent opens the
    // file.
    waitpid(child, &status, 0);

    auto store = Open();
    // The value of the first key stands for the whole commit. It is 0 if the first writer died
    // before its first commit, and then every other number must be missing too.
    const int generation = store->GetInt("k0", 0);
    for (int k = 0; k < kKeys; ++k) {
      ASSERT_EQ(store->GetInt("k" + std::to_string(k), 0), generation) << "round " << round;
      // Generation 0 has no strings to compare. Otherwise the letter follows from the number:
      // generation 27 gives 27 % 26 = 1, the letter b.
      if (generation > 0) {
        ASSERT_EQ(store->GetString("s" + std::to_string(k)),
                  std::string(64, char('a' + generation % 26)));
      }
    }
  }
}

// A new store is made under a draft name and renamed into place: a draft left by a launch that
// died while making it is replaced, and the store is a WAL database from its first open.
TEST_F(SqlitePrefsTest, ANewStoreReplacesACrashedDraftAndStartsInWalMode) {
  const std::string draft = DbPath() + ".new";
  std::ofstream(draft) << "half a database";
  // A log left beside the draft must go as well, or it could be taken for the log of the new
  // database.
  std::ofstream(draft + "-wal") << "a log of another file";
  {
    auto store = Open();
    store->SetInt("coins", 3);
    ASSERT_TRUE(store->Flush());
  }
  EXPECT_FALSE(fs::exists(draft));
  EXPECT_FALSE(fs::exists(draft + "-wal"));
  const std::string bytes = ReadFile();
  // A SQLite header is 100 bytes long, so this guards the reads of bytes 18 and 19 below.
  ASSERT_GE(bytes.size(), 100u);
  // The signature ends in a zero byte, so the length is given; a plain literal would stop at 15
  // characters.
  EXPECT_EQ(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));
  EXPECT_EQ(int(bytes[18]), 2) << "written in WAL mode";
  EXPECT_EQ(int(bytes[19]), 2) << "read in WAL mode";
  EXPECT_EQ(Open()->GetInt("coins"), 3);
}

// FlushUnsynced does not wait for the disk, yet what it commits outlives the process: killed
// right after it, the next open has it; a later Flush commits on top of it.
TEST_F(SqlitePrefsTest, UnsyncedCommitsOutliveAKilledProcess) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rt::SqlitePreferenceStore store(DbPath());
    store.SetString("id", "made at the first launch");
    const bool ok = store.FlushUnsynced();
    // The child kills itself only after a successful commit. A failure exits with 1 instead, which
    // the parent tells apart by WIFSIGNALED.
    if (ok) raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the unsynced commit failed";
  auto store = Open();
  EXPECT_EQ(store->GetString("id"), "made at the first launch");
  store->SetInt("coins", 2);
  // An unsynced commit also empties the pending list, so the later Flush carries only the level
  // and must leave the earlier commits intact.
  ASSERT_TRUE(store->FlushUnsynced());
  EXPECT_EQ(store->PendingCount(), 0u);
  store->SetInt("level", 4);
  ASSERT_TRUE(store->Flush());
  store.reset();
  auto again = Open();
  EXPECT_EQ(again->GetString("id"), "made at the first launch");
  EXPECT_EQ(again->GetInt("coins"), 2);
  EXPECT_EQ(again->GetInt("level"), 4);
}

struct CorruptCase {
  const char* name;
  // Turns a valid, flushed database file into a damaged one.
  std::string (*damage)(std::string bytes);
};

// Truncation to half plus 7 bytes ends inside a page: a file of 40960 bytes is cut to 20487. The
// header case overwrites the first 100 bytes, so it needs a file at least that long.
const CorruptCase kCorruptCases[] = {
    {"NotADatabase", [](std::string) { return std::string("this is not a preference file\n"); }},
    {"ZeroedHeader", [](std::string b) { std::fill(b.begin(), b.begin() + 100, '\0'); return b; }},
    {"Truncated", [](std::string b) { return b.substr(0, b.size() / 2 + 7); }},
    {"ScrambledPages",
     [](std::string b) {
       // Starts after the first 4096 bytes, so the header still looks valid and the damage has to
       // be found deeper in. XOR with a nonzero value changes every byte it touches.
       for (size_t i = 4096; i < b.size(); i += 3) b[i] = static_cast<char>(b[i] ^ 0x5a);
       return b;
     }},
};

class SqlitePrefsCorruptTest : public SqlitePrefsTest,
                               public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(SqlitePrefsCorruptTest, FallsBackToMemoryAndLeavesTheFileAlone) {
  {
    auto store = Open();
    // About 30000 bytes of values push the file well past its first 4096 bytes, so truncation and
    // scrambling hit real data.
    for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'x'));
    ASSERT_TRUE(store->Flush());
  }
  // The block above has closed the store, so no connection is open while the file is read and
  // replaced.
  const std::string damaged = GetParam().damage(ReadFile());
  WriteFile(damaged);

  rt::LogCapture log;
  auto store = rt::OpenPreferenceStore(folder_.string());
  ASSERT_NE(dynamic_cast<rt::MemoryPreferenceStore*>(store.get()), nullptr);
  EXPECT_EQ(log.Count("prefs.sqlite3", rt::LogLevel::Error), 1);
  store->SetInt("level", 9);
  // The memory store reports success although nothing reaches the disk, so callers can go on as
  // usual.
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(store->GetInt("level"), 9);
  EXPECT_EQ(ReadFile(), damaged);  // the player's file is kept for recovery, not overwritten
}

// These names become part of the test names, where only letters, digits and underscores are
// allowed, so the case names have no spaces.
INSTANTIATE_TEST_SUITE_P(Damage, SqlitePrefsCorruptTest, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefsTest, UnwritableFolderFallsBackToMemory) {
  // The cases are a plain file where the folder should be, a folder that cannot be created, and
  // one that exists but takes no new files.
  const std::string fileAsFolder = (folder_ / "plain-file").string();
  std::ofstream(fileAsFolder) << "x";
  // /proc refuses new files even to the superuser.
  for (const std::string& folder : {fileAsFolder, std::string("/proc/boltfall-prefs"),
                                    std::string("/proc/self")}) {
    rt::LogCapture log;
    auto store = rt::OpenPreferenceStore(folder);
    EXPECT_NE(dynamic_cast<rt::MemoryPreferenceStore*>(store.get()), nullptr) << folder;
    EXPECT_EQ(log.Count("", rt::LogLevel::Error), 1) << folder;
  }
}

TEST_F(SqlitePrefsTest, ReadOnlyFolderFallsBackToMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  // Read and execute still allow listing and entering the folder; only creating files in it fails.
  // TearDown gives the write permission back.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  rt::LogCapture log;
  auto store = rt::OpenPreferenceStore(folder_.string());
  EXPECT_NE(dynamic_cast<rt::MemoryPreferenceStore*>(store.get()), nullptr);
  EXPECT_EQ(log.Count("", rt::LogLevel::Error), 1);
}

TEST_F(SqlitePrefsTest, OpenCreatesMissingFolders) {
  const fs::path nested = folder_ / "a" / "b";
  auto store = rt::OpenPreferenceStore(nested.string());
  ASSERT_NE(dynamic_cast<rt::SqlitePreferenceStore*>(store.get()), nullptr);
  store->SetString("FirstInGame", "done");
  ASSERT_TRUE(store->Flush());
  store.reset();
  EXPECT_EQ(rt::OpenPreferenceStore(nested.string())->GetString("FirstInGame"), "done");
}

}  // namespace

namespace {

// States of the data folder at open: the store either opens and proves it can write (repairing
// what it owns), or runs in memory and says why.
TEST_F(SqlitePrefsTest, FolderStatesAtOpenEitherWriteOrRunInMemoryWithAReason) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& db)> setUp;
    const char* notKept;  // part of the reason when the store runs in memory; null when it writes
    bool bindsSuperuser;  // permissions only: not checkable as root
  };
  // Serves both as a case of its own and as the first step of others. The store closes on return,
  // so later steps work on a database nobody holds open.
  auto makeStore = [](const fs::path& db) {
    rt::SqlitePreferenceStore store(db.string());
    store.SetInt("coins", 5);
    ASSERT_TRUE(store.Flush());
  };
  auto staleReadOnly = [&](const char* suffix) {
    // The suffix is captured by value because the parameter is gone by the time the returned
    // function runs.
    return [&, suffix](const fs::path& db) {
      makeStore(db);
      const fs::path file = db.string() + suffix;
      std::ofstream(file) << "";
      fs::permissions(file, fs::perms::owner_read);
    };
  };
  // Set only by the write-lock case. It lives outside the cases because the lock must last through
  // the open in the loop below.
  sqlite3* holder = nullptr;
  const Case cases[] = {
      {"fresh folder", [](const fs::path&) {}, nullptr, false},
      {"an earlier store", makeStore, nullptr, false},
      {"stale read-only -shm", staleReadOnly("-shm"), nullptr, false},
      {"stale read-only -wal", staleReadOnly("-wal"), nullptr, false},
      {"another program holds the write lock",
       [&](const fs::path& db) {
         makeStore(db);
         ASSERT_EQ(sqlite3_open(db.c_str(), &holder), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
       },
       "cannot write", false},
      {"read-only store file",
       [&](const fs::path& db) {
         makeStore(db);
         fs::permissions(db, fs::perms::owner_read);
       },
       "cannot write", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bindsSuperuser && geteuid() == 0) continue;  // permissions do not bind the superuser
    // A folder for each case keeps files and permissions of one from affecting the next.
    const fs::path dir = folder_ / c.name;
    fs::create_directories(dir);
    const fs::path db = dir / "prefs.sqlite3";
    c.setUp(db);
    rt::LogCapture log;
    auto store = rt::OpenPreferenceStore(dir.string());
    // Released only after the open has met the lock. The pointer goes back to null so the next
    // case does not close the connection twice.
    if (holder) {
      sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(holder);
      holder = nullptr;
    }
    if (c.notKept) {
      EXPECT_NE(dynamic_cast<rt::MemoryPreferenceStore*>(store.get()), nullptr);
      EXPECT_NE(store->NotKeptReason().find(c.notKept), std::string::npos) << store->NotKeptReason();
      EXPECT_EQ(log.Count("will not be saved", rt::LogLevel::Error), 1);
      continue;
    }
    ASSERT_NE(dynamic_cast<rt::SqlitePreferenceStore*>(store.get()), nullptr);
    EXPECT_EQ(store->NotKeptReason(), "");
    // Either file may be absent, but one that exists must have the database's permissions. This
    // shows that a stale read-only one was repaired or replaced.
    for (const char* suffix : {"-shm", "-wal"}) {
      const fs::path file = db.string() + suffix;
      if (fs::exists(file)) {
        EXPECT_EQ(fs::status(file).permissions(), fs::status(db).permissions()) << suffix;
      }
    }
    // A second write and a fresh open prove that the store really saves, beyond having the right
    // type.
    store->SetInt("coins", 9);
    EXPECT_TRUE(store->Flush());
    store.reset();
    EXPECT_EQ(rt::SqlitePreferenceStore(db.string()).GetInt("coins"), 9);
  }
}

// A value of neither kind (another program's blob, a real, an integer past int32) is offered as
// raw bytes, not dropped, and is
// replaced by the next write of its key.
TEST_F(SqlitePrefsTest, AValueOfAnotherKindIsOfferedAsRawBytes) {
  Open().reset();  // creates the table
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
  // Written through plain SQLite because the store's own setters take only strings and int32
  // values. 5000000000 is above the int32 maximum of 2147483647.
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('DataSaved', x'7B2200FF'), ('ratio', 0.5), ('big', 5000000000)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  auto store = Open();
  EXPECT_TRUE(store->HasKey("DataSaved"));
  EXPECT_EQ(store->GetString("DataSaved", "none"), "none");
  // The blob's bytes 7B 22 00 FF are an opening brace, a quote, a zero and 0xFF. The explicit
  // length of 4 keeps the part after the zero in the comparison.
  EXPECT_EQ(store->UnexpectedValue("DataSaved"), std::string("{\"\0\xFF", 4));
  EXPECT_EQ(store->UnexpectedValue("ratio"), std::string("0.5"));
  EXPECT_EQ(store->UnexpectedValue("big"), std::string("5000000000"));
  EXPECT_EQ(store->GetInt("big", -1), -1);
  // No value at all is told apart from a value of another kind, which still counts as present for
  // HasKey.
  EXPECT_EQ(store->UnexpectedValue("missing"), std::nullopt);
  store->SetString("DataSaved", "{}");
  ASSERT_TRUE(store->Flush());
  // The assignment below would open the new store before closing the old one, so the old one is
  // closed first.
  store.reset();
  store = Open();
  EXPECT_EQ(store->UnexpectedValue("DataSaved"), std::nullopt);
  EXPECT_EQ(store->GetString("DataSaved"), "{}");
}

}  // namespace
