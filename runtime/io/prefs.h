// Persistent preferences: string and integer values by key. Writes are buffered until Flush,
// which commits them all at once (durable and atomic).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  // The stored value, or the fallback when the key is absent or holds the other kind.
  virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
  virtual int32_t GetInt(const std::string& key, int32_t fallback = 0) const = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  // Commits every change since the last flush in one transaction. Returns false (and logs) when
  // the commit failed; the changes stay pending for the next flush.
  virtual bool Flush() = 0;
  // Like Flush, but the commit need only outlive the process (a kill or a crash of the game), not
  // the machine (a power loss), so it does not wait for the disk; the next Flush makes it durable
  // with its own changes. For values worth no more than what is saved after them.
  virtual bool FlushUnsynced() { return Flush(); }
  // The raw bytes of a value stored as neither integer nor text, or as an integer past the int32
  // range (written by another program), so
  // the caller can keep it aside; such a key answers HasKey and reads as absent otherwise.
  virtual std::optional<std::string> UnexpectedValue(const std::string& key) const { return std::nullopt; }
  // Why values are not kept across launches, for a notice to the player; empty when they are, or
  // when the store was never meant to keep them.
  virtual std::string NotKeptReason() const { return {}; }
};

}  // namespace rt
