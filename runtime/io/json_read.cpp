/*
 * Turns untrusted JSON text into a tree and reads typed fields out of it. ParseJson scans nesting
 * before building the tree, and failures there surface as DataError. JsonReader then walks the
 * tree: each indexing step returns a new reader pointing at the child with a longer path, and the
 * typed getters check kind and range before converting. Readers hold a pointer into the document,
 * so it must outlive them and stay unchanged. The keyed getters go through HasOptional, then reuse
 * the same indexing and checks.
 */
#include "runtime/io/json_read.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "runtime/io/regular_file.h"

namespace rt {

namespace {

const char* KindName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    default: return "another kind";
  }
}

}  // namespace

// The depth count may go below zero on stray closing brackets; the parser rejects such text
// afterwards. With a limit of 64, the 65th open bracket throws.
Json ParseJson(const std::string& text, const std::string& source) {
  // Scan the nesting first so a hostile document never builds (or later copies) a deep tree.
  int level = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    // JSON never holds a raw zero byte; the parser would stop there and accept what came before.
    if (c == '\0') throw DataError(source + ": contains a zero byte");
    // Brackets inside strings are not nesting. The escape flag covers exactly one character, so an
    // escaped quote does not end the string, while a quote after two backslashes does.
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++level > kMaxJsonDepth) throw DataError(source + ": nested deeper than " + std::to_string(kMaxJsonDepth));
    } else if (c == ']' || c == '}') {
      --level;
    }
  }
  try {
    return Json::parse(text);  // ill-formed UTF-8 is a parse error
  } catch (const Json::exception& e) {
    throw DataError(source + ": " + e.what());
  }
}

Json ReadJsonFile(const std::string& path, size_t maxBytes) { return ParseJson(ReadRegularFile(path, maxBytes), path); }

void JsonReader::Fail(const std::string& what) const { throw DataError(path_ + ": " + what); }

// Checks this object's own members only; nested objects need their own call.
void JsonReader::OnlyMembers(const std::vector<std::string_view>& known) const {
  if (!IsObject()) Fail("expected an object");
  for (const auto& item : value_->items()) {
    bool ok = false;
    for (std::string_view k : known) ok |= item.key() == k;
    if (!ok) Fail("unknown member \"" + item.key() + "\"");
  }
}

// Answers false for a value that is not an object, where HasOptional fails instead.
bool JsonReader::Has(const std::string& key) const { return value_->is_object() && value_->contains(key); }
bool JsonReader::IsArray() const { return value_->is_array(); }
bool JsonReader::IsObject() const { return value_->is_object(); }

JsonReader JsonReader::operator[](const std::string& key) const {
  if (!value_->is_object()) Fail(std::string("expected an object, found ") + KindName(*value_));
  auto it = value_->find(key);
  if (it == value_->end()) Fail("missing member \"" + key + "\"");
  // The path grows with each step: "a.json", then "a.json.plates", then "a.json.plates[2]".
  return JsonReader(*it, path_ + "." + key);
}

JsonReader JsonReader::operator[](size_t index) const {
  if (!value_->is_array()) Fail(std::string("expected an array, found ") + KindName(*value_));
  if (index >= value_->size())
    Fail("index " + std::to_string(index) + " out of range (" + std::to_string(value_->size()) + " elements)");
  return JsonReader((*value_)[index], path_ + "[" + std::to_string(index) + "]");
}

size_t JsonReader::size() const {
  if (!value_->is_array()) Fail(std::string("expected an array, found ") + KindName(*value_));
  return value_->size();
}

int64_t JsonReader::Int64() const {
  // is_number_integer() also holds for unsigned values, which get<int64_t> would wrap: test
  // unsigned first.
  if (value_->is_number_unsigned()) {
    uint64_t u = value_->get<uint64_t>();
    // 9223372036854775807 passes; one more fails here rather than turning negative.
    if (u > uint64_t(INT64_MAX)) Fail("number too large");
    return int64_t(u);
  }
  if (value_->is_number_integer()) return value_->get<int64_t>();
  if (value_->is_number_float()) {
    double d = value_->get<double>();
    // Accepts whole numbers written as floats: 3.0 gives 3, while 2.5 and 1e20 fail. The 9.0e18
    // bound lies below the int64 limit of about 9.22e18, so the cast cannot overflow.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18) return int64_t(d);
    Fail("expected a whole number, found " + value_->dump());
  }
  Fail(std::string("expected a whole number, found ") + KindName(*value_));
}

// Both bounds are inclusive. The narrowing loses nothing as long as they lie within int32, as the
// defaults do.
int32_t JsonReader::Int(int64_t min, int64_t max) const {
  int64_t v = Int64();
  if (v < min || v > max)
    Fail("value " + std::to_string(v) + " outside " + std::to_string(min) + ".." + std::to_string(max));
  return int32_t(v);
}

double JsonReader::Double() const {
  if (!value_->is_number()) Fail(std::string("expected a number, found ") + KindName(*value_));
  double d = value_->get<double>();
  if (!std::isfinite(d)) Fail("number is not finite");
  return d;
}

// The range is tested in double, before rounding to float. The default bounds of 1e30 are well
// inside float's range of about 3.4e38.
float JsonReader::Float(double min, double max) const {
  double d = Double();
  if (d < min || d > max) Fail("value " + std::to_string(d) + " outside " + std::to_string(min) + ".." + std::to_string(max));
  return float(d);
}

bool JsonReader::Bool() const {
  if (!value_->is_boolean()) Fail(std::string("expected true or false, found ") + KindName(*value_));
  return value_->get<bool>();
}

std::string JsonReader::String() const {
  if (!value_->is_string()) Fail(std::string("expected a string, found ") + KindName(*value_));
  return value_->get<std::string>();
}

bool JsonReader::HasOptional(const std::string& key) const {
  // A misplaced value must not pass silently as "member absent".
  if (!value_->is_object()) Fail(std::string("expected an object, found ") + KindName(*value_));
  return value_->contains(key);
}

// The fallback is returned as it is, without a range check. A member that is present but null or
// of the wrong kind fails; it does not count as absent.
int32_t JsonReader::Int(const std::string& key, int32_t fallback, int64_t min, int64_t max) const {
  return HasOptional(key) ? (*this)[key].Int(min, max) : fallback;
}
float JsonReader::Float(const std::string& key, float fallback, double min, double max) const {
  return HasOptional(key) ? (*this)[key].Float(min, max) : fallback;
}
bool JsonReader::Bool(const std::string& key, bool fallback) const {
  return HasOptional(key) ? (*this)[key].Bool() : fallback;
}
std::string JsonReader::String(const std::string& key, const std::string& fallback) const {
  return HasOptional(key) ? (*this)[key].String() : fallback;
}

}  // namespace rt
