// The simulated ad network behind our two ad SDKs: whether a load fills, how long it takes, which
// error it ends with, whether a show fails, and what an impression pays. Everything is drawn from
// a seeded random source so a scripted run repeats. Delayed SDK callbacks wait in an AdEventQueue
// that the SDK drains on the main thread, so no callback ever runs inside the call that caused it.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace rt {

// Where the consent rules of the player's region apply.
enum class ConsentGeography { Unknown, Gdpr, Other };
const char* ConsentGeographyName(ConsentGeography geography);
// Whether the player must be offered a way to change their privacy choices.
enum class PrivacyOptionsStatus { Unknown, NotRequired, Required };
const char* PrivacyOptionsStatusName(PrivacyOptionsStatus status);

struct AdNetworkSettings {
  float fillRate = 0.9f;            // 0..1: share of loads that find an ad
  float loadErrorRate = 0.02f;      // 0..1: share of loads that end in a network error instead
  float displayFailureRate = 0.0f;  // 0..1: share of shows of a ready ad that fail to display
  float minLoadLatency = 0.3f;      // seconds (real time) a load takes, at least
  float maxLoadLatency = 1.2f;      // seconds, at most
  float initLatency = 0.5f;         // seconds an SDK takes to initialise
  bool offline = false;             // every load fails with the "no network" error
  uint32_t seed = 1;                // random source of the rolls above

  float interstitialSeconds = 5;    // countdown before an interstitial can be closed
  float rewardedSeconds = 15;       // full watch that earns a rewarded ad's reward
  float appOpenSeconds = 2;         // countdown before an app-open ad can be closed
  double minRevenue = 0.0005;       // US dollars paid per impression, at least
  double maxRevenue = 0.02;         // US dollars, at most

  std::string networkName = "SimNetwork";  // the "ad network" that serves every ad
  std::string countryCode = "US";          // reported in the SDK configuration
  ConsentGeography consentGeography = ConsentGeography::Other;
  PrivacyOptionsStatus privacyOptions = PrivacyOptionsStatus::NotRequired;
};

// Error codes in the style of ad SDKs; ToString gives "No fill (code 204)".
enum class AdErrorCode {
  NoFill = 204,
  NoNetwork = -1009,
  NetworkTimeout = -1001,
  InvalidAdUnit = -5,
  NotInitialized = -6,
  NotReady = -24,
  DisplayFailed = -23,
  AlreadyShowing = -25,
  AdAlreadyUsed = -26,
  ConsentNotRequired = -30,
};

struct AdError {
  AdErrorCode code = AdErrorCode::NoFill;
  std::string message;
  std::string ToString() const;
};

AdError MakeAdError(AdErrorCode code);

// The network's rolls. Holds no state besides its settings and random source.
class AdNetwork {
 public:
  explicit AdNetwork(const AdNetworkSettings& settings) : settings_(settings), random_(settings.seed) {}

  struct LoadOutcome {
    float latency = 0;            // seconds until the answer
    std::optional<AdError> error;  // none: filled
  };
  // One load; reachable is the device's own network state (the settings' offline also counts).
  LoadOutcome RollLoad(bool reachable);
  // Whether showing a ready ad fails this time.
  bool RollDisplayFailure();
  // What one impression pays, US dollars.
  double RollRevenue();

  const AdNetworkSettings& settings() const { return settings_; }
  // Tests and the command line change the network while the game runs (go offline, never fill).
  AdNetworkSettings& settings() { return settings_; }

 private:
  bool Chance(float probability);
  AdNetworkSettings settings_;
  std::mt19937 random_;
};

// Callbacks due at a later (real) time, drained in due order by their SDK's Update.
class AdEventQueue {
 public:
  // Runs task once `delay` seconds after `now` (0: at the next drain).
  void After(double now, double delay, std::function<void()> task);
  // Runs every task due at `now`, in due order (ties in the order queued). Tasks queued meanwhile
  // wait for the next drain.
  void RunDue(double now);
  bool empty() const { return tasks_.empty(); }

 private:
  struct Task {
    double due;
    uint64_t order;
    std::function<void()> run;
  };
  std::vector<Task> tasks_;
  uint64_t nextOrder_ = 0;
};

}  // namespace rt
