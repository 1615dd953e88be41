// Reading JSON from outside (files, stored records, settings) safely: nesting depth is limited,
// invalid UTF-8 is rejected, and every field read checks its kind and range, failing with a
// DataError that names the source and the field ("levels/normal/003.json.plates[2].layer: ...").
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>
#include <stdexcept>
#include <string>

namespace rt {

using Json = nlohmann::ordered_json;

// Deepest nesting accepted from outside; real data needs far less.
constexpr int kMaxJsonDepth = 64;
// Largest JSON file read from outside, in bytes (settings and catalogues are a few kilobytes).
constexpr size_t kMaxJsonFileBytes = 8 << 20;

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses text; `source` names it in errors. Throws DataError on syntax errors or deep nesting.
Json ParseJson(const std::string& text, const std::string& source);
// Reads and parses a regular file of at most maxBytes, without blocking on a FIFO or device.
// Throws DataError when it cannot be read, is too large or cannot be parsed.
Json ReadJsonFile(const std::string& path, size_t maxBytes = kMaxJsonFileBytes);

// A cursor into a parsed document that knows its path for error messages.
class JsonReader {
 public:
  JsonReader(const Json& value, std::string path) : value_(&value), path_(std::move(path)) {}
  const Json& value() const { return *value_; }
  const std::string& path() const { return path_; }

  bool Has(const std::string& key) const;
  // Member of an object; throws when absent or when this is not an object.
  JsonReader operator[](const std::string& key) const;
  // Element of an array; throws when out of range or when this is not an array.
  JsonReader operator[](size_t index) const;
  size_t size() const;  // elements of an array (throws when not an array)
  bool IsArray() const;
  bool IsObject() const;

  int32_t Int(int64_t min = INT32_MIN, int64_t max = INT32_MAX) const;  // whole numbers only
  // Plain int bounds (keeps Int(0, 10) from reading 0 as a member name).
  int32_t Int(int min, int max) const { return Int(int64_t(min), int64_t(max)); }
  int64_t Int64() const;
  float Float(double min = -1e30, double max = 1e30) const;  // finite numbers, whole or not
  double Double() const;
  bool Bool() const;
  std::string String() const;
  // Optional members with fallbacks; reading one from a value that is not an object throws.
  int32_t Int(const std::string& key, int32_t fallback, int64_t min = INT32_MIN, int64_t max = INT32_MAX) const;
  float Float(const std::string& key, float fallback, double min = -1e30, double max = 1e30) const;
  bool Bool(const std::string& key, bool fallback) const;
  std::string String(const std::string& key, const std::string& fallback) const;

  // Fails on a member not in known: a misspelt optional member would otherwise be ignored
  // without a word. Also fails when this is not an object.
  void OnlyMembers(const std::vector<std::string_view>& known) const;

  [[noreturn]] void Fail(const std::string& what) const;

 private:
  bool HasOptional(const std::string& key) const;
  const Json* value_;
  std::string path_;
};

}  // namespace rt
