/*
 * Keeps two sets of values: a fetch builds a new fetched set on the worker thread, and activation
 * moves it into the active set that the getters read. mutex_ guards both sets and the fetch state,
 * while files are read without it so that getters are not held up by disk access. Getters convert
 * strictly and throw instead of falling back to a default, so callers must be ready for
 * RemoteConfigError.
 */
#include "sdk/remote_config.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "runtime/io/json_read.h"
#include "sdk/analytics_sdk_worker.h"

namespace rt {

namespace fs = std::filesystem;

struct RemoteConfig::Values {
  std::map<std::string, Json> byKey;
};

namespace {

// Adds the members of one source file; later files overwrite earlier keys.
void MergeFile(const fs::path& path, std::map<std::string, Json>& into) {
  // Merging is by top-level key only: a nested object in a later file replaces the earlier one
  // whole, it is not combined with it.
  Json doc = ReadJsonFile(path.string());
  if (!doc.is_object()) throw DataError(path.string() + ": the remote values must be a JSON object");
  for (auto& [key, value] : doc.items()) into[key] = value;
}

std::map<std::string, Json> ReadSource(const fs::path& source) {
  std::error_code ec;
  if (source.empty()) throw DataError("no remote-configuration source is set");
  if (!fs::exists(source, ec)) throw DataError("remote-configuration source " + source.string() + " does not exist");
  std::map<std::string, Json> values;
  if (!fs::is_directory(source, ec)) {
    MergeFile(source, values);
    return values;
  }
  std::vector<fs::path> files;
  // Subfolders are not entered. If the folder cannot be opened, the iterator starts at its end,
  // the loop is skipped and the error is picked up from ec afterwards.
  for (const fs::directory_entry& entry : fs::directory_iterator(source, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) throw DataError("remote-configuration source " + source.string() + ": " + ec.message());
  // Directory iteration has no defined order, so sorting is what makes the winner predictable: a
  // key in both a.json and b.json takes its value from b.json.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) MergeFile(f, values);
  return values;
}

}  // namespace

RemoteConfig::RemoteConfig(RemoteConfigSettings settings)
    : settings_(std::move(settings)), worker_(std::make_unique<SdkWorker>()) {}

RemoteConfig::~RemoteConfig() {
  {
    std::lock_guard lock(mutex_);
    cancelling_ = true;
  }
  // Reset outside the lock, as a job still running may need mutex_ to finish. The flag is set
  // first so that a fetch starting from then on ends as Cancelled.
  worker_.reset();
}

void RemoteConfig::FetchAsync(std::chrono::seconds maxCacheAge, FetchDone done) {
  worker_->Post([this, maxCacheAge, done = std::move(done)] { Fetch(maxCacheAge, done); });
}

void RemoteConfig::Fetch(std::chrono::seconds maxCacheAge, const FetchDone& done) {
  {
    std::lock_guard lock(mutex_);
    if (cancelling_) {
      if (done) done(FetchStatus::Cancelled, "the remote-configuration service is shutting down");
      return;
    }
    // With a last success 30 s ago, a limit of 60 s skips the read and a limit of 20 s reads
    // again. hasFetched_ is needed because lastFetch_ means nothing before the first success.
    const bool fresh = hasFetched_ && maxCacheAge.count() > 0 &&
                       std::chrono::steady_clock::now() - lastFetch_ < maxCacheAge;
    if (fresh) {
      if (done) done(FetchStatus::Completed, "");
      return;
    }
  }
  FetchStatus status = FetchStatus::Completed;
  std::string error;
  try {
    auto values = std::make_unique<Values>();
    // Reading into a local set keeps a failure harmless to earlier results: on an exception
    // fetched_ and lastFetch_ stay as they were.
    values->byKey = ReadSource(settings_.source);
    std::lock_guard lock(mutex_);
    fetched_ = std::move(values);
    lastFetch_ = std::chrono::steady_clock::now();
    hasFetched_ = true;
  } catch (const std::exception& e) {
    status = FetchStatus::Failed;
    error = e.what();
  }
  if (done) done(status, error);
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
  bool activated = false;
  {
    std::lock_guard lock(mutex_);
    if (fetched_) {
      // Runs on the calling thread, so reads see the new values as soon as this call returns. The
      // move empties fetched_, so a second activation without a new fetch reports false and keeps
      // the active set.
      active_ = std::move(fetched_);
      activated = true;
    }
  }
  worker_->Post([done = std::move(done), activated] {
    if (done) done(activated);
  });
}

namespace {

// Returns a reference into the active set, so the caller must hold mutex_ until it has finished
// with the value; an activation would free it.
const Json& Find(const std::map<std::string, Json>* values, const std::string& key) {
  if (!values) throw RemoteConfigError("no remote values are active (key \"" + key + "\")");
  auto it = values->find(key);
  if (it == values->end()) throw RemoteConfigError("no remote value for \"" + key + "\"");
  return it->second;
}

// Invalid UTF-8 in the value is replaced when dumped; otherwise dump would throw its own exception
// in place of RemoteConfigError.
[[noreturn]] void WrongKind(const std::string& key, const Json& value, const char* wanted) {
  throw RemoteConfigError("remote value \"" + key + "\" = " +
                          value.dump(-1, ' ', false, Json::error_handler_t::replace) + " is not " + wanted);
}

}  // namespace

bool RemoteConfig::GetBoolean(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const Json& v = Find(active_ ? &active_->byKey : nullptr, key);
  if (v.is_boolean()) return v.get<bool>();
  // Only integers count here: 1 is true, but 1.0 and 2 are rejected. Strings must match exactly,
  // so "True" is rejected too.
  if (v.is_number_integer()) {
    if (v == 0) return false;
    if (v == 1) return true;
  }
  if (v.is_string()) {
    if (v.get<std::string>() == "true") return true;
    if (v.get<std::string>() == "false") return false;
  }
  WrongKind(key, v, "a boolean");
}

int64_t RemoteConfig::GetInt64(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const Json& v = Find(active_ ? &active_->byKey : nullptr, key);
  if (v.is_number_integer()) {
    // Unsigned values above the 64-bit signed range would wrap.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) WrongKind(key, v, "in 64-bit range");
    return v.get<int64_t>();
  }
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // Digits with an optional minus and nothing else: no white space of any kind, no plus.
    int64_t n = 0;
    const char* end = s.data() + s.size();
    const auto [stop, error] = std::from_chars(s.data(), end, n);
    // The stop check rejects trailing text: "42" gives 42, while "42a" stops early and fails. A
    // number too large for 64 bits sets the error code and fails as well.
    if (!s.empty() && error == std::errc() && stop == end) return n;
  }
  WrongKind(key, v, "a whole number");
}

void RemoteConfig::WaitForPendingWork() { worker_->WaitIdle(); }

}  // namespace rt
