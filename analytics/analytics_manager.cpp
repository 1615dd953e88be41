/*
 * Brings up the analytics SDK, then pulls remote configuration, sends user properties and flushes
 * reports. Start launches a routine that requests the dependency check and waits frame by frame on
 * two flags, which the check's answer sets. SDK answers travel through a shared port that posts
 * them to the main thread, so the flags and handlers are touched there. Failures are logged here
 * and not passed on to game code.
 */
#include "analytics/analytics_manager.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "analytics/main_thread_port.h"
#include "runtime/core/engine.h"
#include "save/data_manager.h"
#include "sdk/analytics_sdk.h"
#include "sdk/attribution_sdk.h"
#include "sdk/remote_config.h"
#include "sdk/sdk_services.h"

namespace boltfall {


void AnalyticsManager::Awake() {
  // Every part of the game reports through Ins, in every scene.
  SceneSingleton::Awake();
  // A duplicate never gets a port, so the methods that follow must test isDuplicate_ or port_
  // before relying on it.
  if (isDuplicate_) return;
  // Shared ownership lets an SDK callback hold the port after this manager is gone.
  port_ = std::make_shared<MainThreadPort>(engine());
}

void AnalyticsManager::Start() {
  if (!isDuplicate_) StartRoutine(StartUp());
}

void AnalyticsManager::OnDestroy() {
  // Once closed, the port drops answers that arrive late. It is null in a duplicate.
  if (port_) port_->Close();
}

// Both lookups return a borrowed pointer, null when that service is not installed, so callers ask
// again each time instead of storing it.
rt::AnalyticsSdk* AnalyticsManager::sdk() const { return engine().system<rt::SdkServices>().analytics.get(); }
rt::RemoteConfig* AnalyticsManager::remoteConfig() const { return engine().system<rt::SdkServices>().remoteConfig.get(); }

rt::Routine AnalyticsManager::StartUp() {
  try {
    rt::AnalyticsSdk* analytics = sdk();
    if (!analytics) throw std::runtime_error("no analytics SDK is installed");
    analytics->CheckAndFixDependenciesAsync(
        [port = port_, self = rt::Ref<AnalyticsManager>(this)](rt::DependencyStatus status) {
          // The port covers a manager destroyed before the answer arrives; testing self inside the
          // task covers one destroyed while the task was queued.
          port->Post([self, status] {
            if (self) self->OnDependencyChecked(status);
          });
        });
  } catch (const std::exception& e) {
    // Ends the wait loop below. analyticsReady stays false, so the routine logs the failure and
    // stops without fetching.
    analyticsIniting = false;
    spdlog::error("Analytics dependency check could not start: {}", e.what());
  }
  while (analyticsIniting) co_await rt::NextFrame();
  if (!analyticsReady) {
    spdlog::error("Analytics SDK failed to start; remote configuration is not fetched");
    co_return;
  }
  spdlog::info("Analytics: fetching remote configuration");
  // Looked up again because frames may have passed since the pointer above was taken.
  if (rt::AnalyticsSdk* analytics = sdk()) analytics->SetLogLevel(rt::LogLevel::Debug);
  fetch(nullptr);
  spdlog::info("Analytics: remote configuration fetch started");
}

void AnalyticsManager::OnDependencyChecked(rt::DependencyStatus status) {
  // Both flags change within one main-thread task, so the waiting routine cannot see the check
  // finished while analyticsReady is still to be set.
  analyticsIniting = false;
  if (status == rt::DependencyStatus::Available) {
    analyticsReady = true;
    spdlog::info("Analytics SDK is ready");
  } else {
    spdlog::error("Analytics SDK is unavailable: {}", rt::DependencyStatusName(status));
  }
}

// The handler runs before fetch returns if the request cannot start, and otherwise later from
// OnFetched. It is not called if the manager is destroyed before the answer is handled.
void AnalyticsManager::fetch(std::function<void(bool)> completionHandler) {
  try {
    rt::RemoteConfig* config = remoteConfig();
    if (!config) throw std::runtime_error("no remote-configuration service is installed");
    config->FetchAsync(std::chrono::seconds(0),
                       [port = port_, self = rt::Ref<AnalyticsManager>(this), handler = completionHandler](
                           rt::FetchStatus status, const std::string& error) {
                         port->Post([self, status, error, handler] {
                           if (self) self->OnFetched(status, error, handler);
                         });
                       });
  } catch (const std::exception& e) {
    spdlog::error("Remote configuration fetch could not start: {}", e.what());
    // The caller hears of the failure instead of waiting for an answer that never comes.
    if (completionHandler) completionHandler(false);
  }
}

void AnalyticsManager::OnFetched(rt::FetchStatus status, const std::string& error,
                                 const std::function<void(bool)>& handler) {
  if (status != rt::FetchStatus::Completed) {
    spdlog::warn("Remote configuration fetch {}: {}", status == rt::FetchStatus::Cancelled ? "cancelled" : "failed",
                 error);
    if (handler) handler(false);
    return;
  }
  spdlog::info("Remote configuration fetch completed");
  try {
    remoteConfig()->ActivateAsync(nullptr);
  } catch (const std::exception& e) {
    spdlog::error("Remote configuration activation failed: {}", e.what());
  }
  // RefrectProperties catches its own exceptions, so the handler is still called when applying the
  // values stops early.
  RefrectProperties();
  if (handler) handler(true);
}

void AnalyticsManager::RefrectProperties() {
  try {
    rt::RemoteConfig* config = remoteConfig();
    if (!config) throw std::runtime_error("no remote-configuration service is installed");
    // The function pointer is null until the ad manager sets it. Throwing sends this case to the
    // same log line as a value that cannot be read.
    if (!applyRemoteToAds) throw std::runtime_error("no AdsManager");
    applyRemoteToAds(*config);
  } catch (const std::exception& e) {
    spdlog::error("Error RefrectProperties: {}", e.what());
  }
}

// May be called before the SDK is ready: the routine holds the work until analyticsReady turns
// true, and sends nothing if it never does.
void AnalyticsManager::OnSetUserProperty() { StartRoutine(SetUserPropertiesWhenReady()); }

rt::Routine AnalyticsManager::SetUserPropertiesWhenReady() {
  while (!analyticsReady) co_await rt::NextFrame();
  if (isDevelopmentBuild) co_return;
  try {
    if (!DataManager::Exists()) throw std::runtime_error("no player record");
    // With timeInstall 100 and timeLastOpen 107, "retent_type" is sent as "7". Widening to int64_t
    // first makes the subtraction run in 64 bits.
    const DataManager::Data& data = DataManager::Ins().dataSaved;
    // The record keeps day numbers, so whole days between installation and last opening are
    // their difference.
    OnSetProperty("retent_type", int64_t{data.timeLastOpen} - data.timeInstall);
    OnSetProperty("days_played", int64_t{data.daysPlayed});
  } catch (const std::exception& e) {
    spdlog::error("Analytics user properties: {}", e.what());
  }
}

// Errors are caught per property, so one that fails does not keep the caller from sending the
// next.
void AnalyticsManager::OnSetProperty(const std::string& key, const std::string& value) {
  try {
    rt::AnalyticsSdk* analytics = sdk();
    if (!analytics) throw std::runtime_error("no analytics SDK is installed");
    analytics->SetUserProperty(key, value);
  } catch (const std::exception& e) {
    spdlog::error("Analytics user property {}: {}", key, e.what());
  }
}

void AnalyticsManager::OnSetProperty(const std::string& key, int64_t value) { OnSetProperty(key, std::to_string(value)); }

void AnalyticsManager::OnApplicationPause(bool paused) {
  if (paused) FlushReports();
}

void AnalyticsManager::OnApplicationQuit() { FlushReports(); }

void AnalyticsManager::FlushReports() {
  // A duplicate must not flush the services that the first instance reports through.
  if (isDuplicate_) return;
  try {
    if (rt::AnalyticsSdk* analytics = sdk()) analytics->Flush();
    if (rt::AttributionSdk* attribution = engine().system<rt::SdkServices>().attribution.get()) attribution->Flush();
  } catch (const std::exception& e) {
    spdlog::error("Flushing reports failed: {}", e.what());
  }
}

}  // namespace boltfall
