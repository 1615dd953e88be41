#include "runtime/io/sqlite_prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "runtime/io/memory_prefs.h"

namespace rt {
namespace {

constexpr const char* kFileName = "prefs.sqlite3";
// How long a write waits for another process holding the file, in milliseconds.
constexpr int kBusyTimeoutMs = 250;
// The log is copied into the file once it holds this many pages (SQLite's own default).
constexpr int kWalCheckpointPages = 1000;

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return nullptr;
  }
  return Statement(raw);
}

// Runs one statement and steps it to completion; returns the SQLite result code.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// A text column as bytes: embedded zero bytes are kept, and an empty value may come back as null.
std::string ColumnString(sqlite3_stmt* s, int column) {
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

void BindText(sqlite3_stmt* s, int index, const std::string& text) {
  sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The value column has no declared type, so integers and text keep their own storage class.
constexpr const char* kCreatePrefs = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
constexpr const char* kCreateWriteCheck = "CREATE TABLE IF NOT EXISTS write_check (n)";

// Makes a new store at `path`: written in WAL mode under another name without waiting for the
// disk, synced once, then renamed into place. A power loss leaves no store (made again at the
// next launch) or a whole one, never a torn first page; switching a new file to WAL in place
// goes through a rollback journal and waits for the disk four times. The name itself reaches the
// disk with the folder's sync at the first durable commit, before which the store holds nothing.
void CreateStore(const std::string& path) {
  const std::string draft = path + ".new";
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) ::unlink((draft + suffix).c_str());  // a crashed try
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(draft.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  for (const char* step : {"PRAGMA synchronous=OFF", "PRAGMA journal_mode=WAL", "BEGIN", kCreatePrefs,
                           kCreateWriteCheck, "COMMIT"}) {
    if (rc != SQLITE_OK) break;
    rc = Exec(db, step);
  }
  std::string error = rc == SQLITE_OK ? "" : db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // The last connection copies the log into the file and deletes it.
  if (sqlite3_close(db) != SQLITE_OK && error.empty()) error = "cannot close the new file";
  if (error.empty()) {
    const int fd = ::open(draft.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fdatasync(fd) != 0) error = std::string("cannot sync the new file: ") + std::strerror(errno);
    if (fd >= 0) ::close(fd);
  }
  if (error.empty() && ::rename(draft.c_str(), path.c_str()) != 0) error = std::strerror(errno);
  if (!error.empty()) {
    ::unlink(draft.c_str());
    throw std::runtime_error(error);
  }
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(const std::string& path) : path_(path) {
  int rc = SQLITE_OK;
  auto fail = [&](const std::string& what, std::string detail = "") {
    if (detail.empty()) detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    std::string message = path_ + ": " + what + ": " + detail;
    Close();
    throw std::runtime_error(message);
  };
  if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT) {
    try {
      CreateStore(path);
    } catch (const std::runtime_error& e) {
      fail("cannot create", e.what());
    }
  }
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) fail("cannot open");
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // journal_mode answers with the mode it ended in; anything but "wal" means the file is not ours
  // to write (read-only medium, or not a database at all).
  {
    Statement mode = Prepare(db_, "PRAGMA journal_mode=WAL");
    if (!mode) fail("cannot read");
    rc = sqlite3_step(mode.get());
    if (rc != SQLITE_ROW) fail("cannot switch to WAL");
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
    if (!text || std::string(text) != "wal") fail("cannot switch to WAL");
  }
  {
    Statement check = Prepare(db_, "PRAGMA quick_check");
    if (!check) fail("cannot check");
    rc = sqlite3_step(check.get());
    auto* text = rc == SQLITE_ROW
                     ? reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))
                     : nullptr;
    if (!text || std::string(text) != "ok") {
      // The report lists every damaged page; its first lines say enough.
      constexpr size_t kReportChars = 160;
      std::string report = text ? std::string(text).substr(0, kReportChars) : std::string("no report");
      std::replace(report.begin(), report.end(), '\n', ' ');
      fail("integrity check failed", report);
    }
  }
  // The write check guards no value, so its commit does not wait for the disk at all (not even
  // for the log's header): the first durable commit syncs the log, header and all. With no
  // checkpoint during it, nothing unsynced reaches the database file.
  if ((rc = Exec(db_, "PRAGMA synchronous=OFF")) != SQLITE_OK) fail("cannot set synchronous");
  sqlite3_wal_autocheckpoint(db_, 0);
  try {
    CheckWritable();
  } catch (const std::runtime_error& e) {
    fail("cannot write", e.what());
  }
  sqlite3_wal_autocheckpoint(db_, kWalCheckpointPages);
  if ((rc = Exec(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK) fail("cannot set synchronous");
  if ((rc = sqlite3_prepare_v2(db_,
                               "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                               -1, &upsert_, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr)) != SQLITE_OK) {
    fail("cannot prepare");
  }
  LoadAll();
}

void SqlitePreferenceStore::CheckWritable() {
  // A committed write reaches the WAL and its index; a read-only file, WAL or shared-memory file
  // fails here instead of at the first save. The tables are made in the same transaction when an
  // older store lacks them.
  const char* steps[] = {"BEGIN IMMEDIATE", kCreatePrefs, kCreateWriteCheck, "INSERT INTO write_check VALUES (1)",
                         "DELETE FROM write_check", "COMMIT"};
  for (const char* step : steps) {
    if (Exec(db_, step) == SQLITE_OK) continue;
    const std::string reason = sqlite3_errmsg(db_);
    Exec(db_, "ROLLBACK");
    throw std::runtime_error(reason);
  }
}

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

void SqlitePreferenceStore::Close() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  upsert_ = erase_ = nullptr;
  // close_v2 defers the close until statements still open in a caller's scope are finalised.
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SqlitePreferenceStore::LoadAll() {
  Statement select = Prepare(db_, "SELECT key, value FROM prefs");
  if (!select) throw std::runtime_error(path_ + ": cannot read: " + sqlite3_errmsg(db_));
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = select.get();
    std::string key = ColumnString(s, 0);
    switch (sqlite3_column_type(s, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(s, 1);
        if (v < INT32_MIN || v > INT32_MAX) {
          // Not a value the game writes: offered as it is, like a value of another kind.
          spdlog::warn("{}: value of '{}' is out of range", path_, key);
          unexpected_[key] = std::to_string(v);
          continue;
        }
        values_[key] = static_cast<int32_t>(v);
        break;
      }
      case SQLITE_TEXT:
        values_[key] = ColumnString(s, 1);
        break;
      default: {
        spdlog::warn("{}: value of '{}' is neither integer nor text", path_, key);
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 1));
        unexpected_[key] = bytes ? std::string(bytes, size_t(sqlite3_column_bytes(s, 1))) : std::string();
      }
    }
  }
  if (rc != SQLITE_DONE) {
    std::string message = path_ + ": cannot read: " + sqlite3_errmsg(db_);
    select.reset();
    Close();
    throw std::runtime_error(message);
  }
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
  return values_.count(key) > 0 || unexpected_.count(key) > 0;
}

std::optional<std::string> SqlitePreferenceStore::UnexpectedValue(const std::string& key) const {
  auto it = unexpected_.find(key);
  if (it == unexpected_.end()) return std::nullopt;
  return it->second;
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* s = std::get_if<std::string>(&it->second);
  return s ? *s : fallback;
}

int32_t SqlitePreferenceStore::GetInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* i = std::get_if<int32_t>(&it->second);
  return i ? *i : fallback;
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
  unexpected_.erase(key);
  values_[key] = value;
  pending_.insert(key);
}

void SqlitePreferenceStore::SetInt(const std::string& key, int32_t value) {
  unexpected_.erase(key);
  values_[key] = value;
  pending_.insert(key);
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
  unexpected_.erase(key);
  values_.erase(key);
  pending_.insert(key);
}

bool SqlitePreferenceStore::WritePending() {
  for (const std::string& key : pending_) {
    auto it = values_.find(key);
    sqlite3_stmt* s = it != values_.end() ? upsert_ : erase_;
    sqlite3_reset(s);
    BindText(s, 1, key);
    if (it != values_.end()) {
      if (auto* text = std::get_if<std::string>(&it->second)) {
        // The text outlives the step, so SQLite need not copy it.
        sqlite3_bind_text(s, 2, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
      } else {
        sqlite3_bind_int(s, 2, std::get<int32_t>(it->second));
      }
    }
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) return false;
  }
  return true;
}

bool SqlitePreferenceStore::FlushUnsynced() {
  // In WAL mode a NORMAL commit is whole after a crash and reaches the disk with the next sync.
  if (Exec(db_, "PRAGMA synchronous=NORMAL") != SQLITE_OK) return Flush();
  const bool ok = Flush();
  Exec(db_, "PRAGMA synchronous=FULL");
  return ok;
}

bool SqlitePreferenceStore::Flush() {
  if (pending_.empty()) return true;
  if (Exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) {
    spdlog::error("{}: cannot begin saving preferences: {}", path_, sqlite3_errmsg(db_));
    return false;
  }
  if (!WritePending() || Exec(db_, "COMMIT") != SQLITE_OK) {
    spdlog::error("{}: cannot save preferences, kept for the next flush: {}", path_,
                  sqlite3_errmsg(db_));
    Exec(db_, "ROLLBACK");
    return false;
  }
  pending_.clear();
  return true;
}

namespace {

void RepairWalFileModes(const std::string& store) {
  struct stat db {};
  if (::stat(store.c_str(), &db) != 0) return;
  const mode_t wanted = db.st_mode & 0777;
  if ((wanted & S_IRUSR) == 0 || (wanted & S_IWUSR) == 0) return;  // the store itself is read-only
  for (const char* suffix : {"-shm", "-wal"}) {
    const std::string file = store + suffix;
    struct stat st {};
    // Only a plain file of ours: never follow a link or touch another user's file.
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if ((st.st_mode & S_IRUSR) && (st.st_mode & S_IWUSR)) continue;
    if (::chmod(file.c_str(), wanted) == 0)
      spdlog::warn("{}: mode {:o} let no save through; set back to the store's {:o}", file, st.st_mode & 0777, wanted);
  }
}

}  // namespace

std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path path = fs::path(folder) / kFileName;
  try {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw std::runtime_error(folder + ": cannot create the folder: " + ec.message());
    RepairWalFileModes(path.string());
    return std::make_unique<SqlitePreferenceStore>(path.string());
  } catch (const std::exception& e) {
    spdlog::error("Preferences will not be saved this session ({})", e.what());
    auto memory = std::make_unique<MemoryPreferenceStore>();
    memory->notKept = e.what();
    return memory;
  }
}

}  // namespace rt
