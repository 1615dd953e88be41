// The on-disk preference store: one SQLite table of key -> integer or text value in WAL mode with
// synchronous commits. Values are served from memory; Flush writes every pending change in one
// transaction, so a crash leaves either the old or the new state on disk, never a mix.
// Commits that hold a record wait for the disk (synchronous=FULL): the record is saved when a
// level ends, at pause and at quit, and a power loss right after that must not take the level
// back. (synchronous=NORMAL would keep the file whole but could lose that last commit.) Commits
// that guard nothing do not wait: the write check at open, and FlushUnsynced.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "runtime/io/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rt {

class SqlitePreferenceStore : public PreferenceStore {
 public:
  // Opens (creating when absent) the database file at `path` and loads every value.
  // Throws std::runtime_error naming the file when it cannot be opened, is not a database, fails
  // its integrity check or cannot be written (a write is tried and committed, so the WAL files
  // count too).
  // A store that does not exist yet is made whole under another name and renamed into place.
  explicit SqlitePreferenceStore(const std::string& path);
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  bool HasKey(const std::string& key) const override;
  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  int32_t GetInt(const std::string& key, int32_t fallback = 0) const override;
  void SetString(const std::string& key, const std::string& value) override;
  void SetInt(const std::string& key, int32_t value) override;
  void DeleteKey(const std::string& key) override;
  bool Flush() override;
  bool FlushUnsynced() override;
  std::optional<std::string> UnexpectedValue(const std::string& key) const override;

  // Number of keys changed or deleted since the last successful flush.
  size_t PendingCount() const { return pending_.size(); }

 private:
  using Value = std::variant<std::string, int32_t>;

  void LoadAll();
  void CheckWritable();
  bool WritePending();
  void Close();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  std::map<std::string, Value> values_;
  // Values of neither kind by key, as raw bytes; dropped when the key is set or deleted.
  std::map<std::string, std::string> unexpected_;
  // Keys changed since the last flush; one no longer in values_ is a deletion.
  std::set<std::string> pending_;
};

// Opens `<folder>/prefs.sqlite3`, creating the folder when needed. A stale "-shm" or "-wal" file
// of ours whose mode no longer lets us write (left by a launch against a read-only store) gets the
// store's own mode back first. When the store cannot be opened or written (unwritable folder,
// corrupt file) it logs one error and returns an in-memory store that says why
// (NotKeptReason) so the game still runs; nothing is then kept across launches.
std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::string& folder);

}  // namespace rt
