// Our remote-configuration service: named values fetched on a background thread from a JSON file
// (an object of keys to values) or a folder of such files, read in name order so later files win.
// A fetch fills the fetched set; Activate makes it the set that reads see. Reads are thread-safe.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace rt {

class NetworkStatus;
class SdkWorker;

// A read of a key that holds no value, or no value of the asked kind.
class RemoteConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class FetchStatus { Completed, Failed, Cancelled };

struct RemoteConfigSettings {
  std::filesystem::path source;  // file or folder; absent means every fetch fails
  // Asked when a fetch is requested; unreachable makes the fetch fail. None: always reachable.
  std::shared_ptr<const NetworkStatus> network{};
};

class RemoteConfig {
 public:
  explicit RemoteConfig(RemoteConfigSettings settings);
  // Fetches still queued end as Cancelled.
  ~RemoteConfig();
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  using FetchDone = std::function<void(FetchStatus, const std::string& error)>;
  // Reads the source on the background thread unless the last successful fetch is younger than
  // maxCacheAge (zero: always read); fails while the network is unreachable. `done` runs on that
  // thread: hand its work to the main thread.
  void FetchAsync(std::chrono::seconds maxCacheAge, FetchDone done);
  // Makes the fetched values the active ones at once; `done` (may be empty) runs afterwards on the
  // background thread with true when there was a fetched set to activate.
  void ActivateAsync(std::function<void(bool)> done);

  // Reads of the active values. Booleans: true/false, 0/1 or "true"/"false"; whole numbers: integers
  // in 64-bit range or strings of digits. Anything else, or an absent key, throws RemoteConfigError.
  bool GetBoolean(const std::string& key) const;
  int64_t GetInt64(const std::string& key) const;

  // Blocks until queued fetches and activations have finished (tests, shutdown).
  void WaitForPendingWork();

 private:
  struct Values;
  void Fetch(std::chrono::seconds maxCacheAge, bool reachable, const FetchDone& done);

  RemoteConfigSettings settings_;
  mutable std::mutex mutex_;
  std::unique_ptr<Values> fetched_, active_;
  std::chrono::steady_clock::time_point lastFetch_{};
  bool hasFetched_ = false;
  bool cancelling_ = false;
  std::unique_ptr<SdkWorker> worker_;  // last: joined first
};

}  // namespace rt
