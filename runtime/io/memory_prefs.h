// A preference store that lives in memory only: used headless, in tests, and as the fallback when
// the on-disk store cannot be opened.
#pragma once
#include <map>
#include <variant>

#include "runtime/io/prefs.h"

namespace rt {

class MemoryPreferenceStore : public PreferenceStore {
 public:
  bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
  std::string GetString(const std::string& key, const std::string& fallback) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : fallback;
  }
  int32_t GetInt(const std::string& key, int32_t fallback) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    auto* i = std::get_if<int32_t>(&it->second);
    return i ? *i : fallback;
  }
  void SetString(const std::string& key, const std::string& value) override { values_[key] = value; }
  void SetInt(const std::string& key, int32_t value) override { values_[key] = value; }
  void DeleteKey(const std::string& key) override { values_.erase(key); }
  bool Flush() override {
    ++flushCount;
    return true;
  }
  std::string NotKeptReason() const override { return notKept; }

  int flushCount = 0;
  // Set when this store stands in for an on-disk one that could not be used.
  std::string notKept;

 private:
  std::map<std::string, std::variant<std::string, int32_t>> values_;
};

}  // namespace rt
