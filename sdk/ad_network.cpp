/*
 * Decides by random draws how simulated ad loads, shows and payments turn out, and holds callbacks
 * until they are due. The rolls share one generator, so an added, dropped or reordered draw
 * changes the results that follow it. The event queue is independent of the rolls: After stores a
 * task with its absolute due time, and RunDue takes due tasks out one at a time.
 */
#include "sdk/ad_network.h"

#include <algorithm>
#include <cmath>

namespace rt {

const char* ConsentGeographyName(ConsentGeography geography) {
  switch (geography) {
    case ConsentGeography::Gdpr: return "GDPR";
    case ConsentGeography::Other: return "Other";
    case ConsentGeography::Unknown: break;
  }
  return "Unknown";
}

const char* PrivacyOptionsStatusName(PrivacyOptionsStatus status) {
  switch (status) {
    case PrivacyOptionsStatus::NotRequired: return "NotRequired";
    case PrivacyOptionsStatus::Required: return "Required";
    case PrivacyOptionsStatus::Unknown: break;
  }
  return "Unknown";
}

std::string AdError::ToString() const { return message + " (code " + std::to_string(static_cast<int>(code)) + ")"; }

AdError MakeAdError(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::NoFill: return {code, "No fill"};
    case AdErrorCode::NoNetwork: return {code, "No network connection"};
    case AdErrorCode::NetworkTimeout: return {code, "Network request timed out"};
    case AdErrorCode::InvalidAdUnit: return {code, "Invalid ad unit id"};
    case AdErrorCode::NotInitialized: return {code, "SDK not initialized"};
    case AdErrorCode::NotReady: return {code, "Ad not ready"};
    case AdErrorCode::DisplayFailed: return {code, "Ad failed to display"};
    case AdErrorCode::AlreadyShowing: return {code, "Another full-screen ad is showing"};
    case AdErrorCode::AdAlreadyUsed: return {code, "Ad has already been shown"};
    case AdErrorCode::ConsentNotRequired: return {code, "Consent flow is not required for this user"};
  }
  return {code, "Unknown error"};
}

bool AdNetwork::Chance(float probability) {
  // Rates at or beyond the limits are answered without using up a draw, so moving a rate to 0 or 1
  // also shifts the later rolls.
  if (probability <= 0) return false;
  if (probability >= 1) return true;
  return std::uniform_real_distribution<float>(0, 1)(random_) < probability;
}

AdNetwork::LoadOutcome AdNetwork::RollLoad(bool reachable) {
  LoadOutcome out;
  // Bad settings are repaired here: a negative minimum becomes 0, and a maximum below the minimum
  // is raised to it.
  const float lo = std::max(0.f, settings_.minLoadLatency), hi = std::max(lo, settings_.maxLoadLatency);
  // The distribution excludes its upper bound, so nextafter makes hi itself reachable and keeps
  // the range from being empty when lo equals hi. Latency is drawn before the failure checks, so
  // failed loads take time as well.
  out.latency = std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1))(random_);
  if (settings_.offline || !reachable) {
    out.error = MakeAdError(AdErrorCode::NoNetwork);
    return out;
  }
  // Fill is rolled only if no error came up. With rates 0.02 and 0.9, about 0.98 * 0.9 = 88.2% of
  // loads fill.
  if (Chance(settings_.loadErrorRate)) out.error = MakeAdError(AdErrorCode::NetworkTimeout);
  else if (!Chance(settings_.fillRate)) out.error = MakeAdError(AdErrorCode::NoFill);
  return out;
}

bool AdNetwork::RollDisplayFailure() { return Chance(settings_.displayFailureRate); }

double AdNetwork::RollRevenue() {
  const double lo = std::max(0.0, settings_.minRevenue), hi = std::max(lo, settings_.maxRevenue);
  return std::uniform_real_distribution<double>(lo, std::nextafter(hi, hi + 1))(random_);
}

void AdEventQueue::After(double now, double delay, std::function<void()> task) {
  tasks_.push_back({now + std::max(0.0, delay), nextOrder_++, std::move(task)});
}

void AdEventQueue::RunDue(double now) {
  // Tasks queued while draining wait for the next drain, so a callback that queues another
  // cannot keep one frame busy.
  const uint64_t queuedBefore = nextOrder_;
  for (;;) {
    auto next = tasks_.end();
    // The scan starts over after each task, because the callback may have added to tasks_ and
    // invalidated the iterators.
    for (auto it = tasks_.begin(); it != tasks_.end(); ++it)
      if (it->order < queuedBefore && it->due <= now &&
          (next == tasks_.end() || it->due < next->due || (it->due == next->due && it->order < next->order)))
        next = it;
    if (next == tasks_.end()) return;
    // The task is moved out and erased before it runs, since it may call After, which can
    // reallocate the vector under it.
    std::function<void()> run = std::move(next->run);
    tasks_.erase(next);
    run();
  }
}

}  // namespace rt
