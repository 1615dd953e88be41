/*
 * Each call becomes one JSON line on the calling thread, time stamp included, and is posted to a
 * single worker thread that does the file work. Jobs run in posting order, so lines reach the file
 * in call order and a flush posted behind them covers them. The dependency check goes through the
 * same queue and answers after the writes posted before it.
 */
#include "sdk/analytics_sdk.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "runtime/host/platform_services.h"
#include "runtime/io/json_read.h"
#include "sdk/analytics_sdk_file.h"
#include "sdk/analytics_sdk_worker.h"

namespace rt {

const char* AnalyticsParameter::kind() const {
  // The index follows the order of the variant's alternatives in the header; reordering them there
  // would mislabel values here.
  switch (value.index()) {
    case 0: return "text";
    case 1: return "integer";
    default: return "decimal";
  }
}

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableStorage: return "UnavailableStorage";
  }
  return "Unknown";
}

AnalyticsSdk::AnalyticsSdk(AnalyticsSdkSettings settings, std::shared_ptr<const Clock> clock)
    : settings_(std::move(settings)),
      clock_(std::move(clock)),
      file_(std::make_unique<JsonLinesFile>(settings_.eventLog)),
      worker_(std::make_unique<SdkWorker>()) {}

AnalyticsSdk::~AnalyticsSdk() {
  worker_->Post([this] { file_->Flush(); });
  worker_.reset();  // runs what is queued, then joins
}

void AnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  worker_->Post([this, done = std::move(done)] {
    // The switch is tested first, so a disabled SDK answers without creating the file or its
    // folder.
    DependencyStatus status = !settings_.enabled   ? DependencyStatus::UnavailableDisabled
                              : file_->CanWrite() ? DependencyStatus::Available
                                                  : DependencyStatus::UnavailableStorage;
    if (done) done(status);
  });
}

void AnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  Json line;
  line["time"] = clock_ ? clock_->UnixSeconds() : 0;
  line["event"] = name;
  Json list = Json::array();
  for (const AnalyticsParameter& p : parameters) {
    Json entry;
    entry["name"] = p.name;
    entry["kind"] = p.kind();
    // The value keeps its own JSON type: Integer 3 is written as a number, Text "3" as a string.
    std::visit([&](const auto& v) { entry["value"] = v; }, p.value);
    list.push_back(std::move(entry));
  }
  line["parameters"] = std::move(list);
  if (logLevel_ == LogLevel::Debug) spdlog::debug("Analytics event {} ({} parameters)", name, parameters.size());
  // Bytes that are not valid UTF-8 are replaced; the default handler would throw here, on the
  // caller's thread.
  Write(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void AnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
  Json line;
  line["time"] = clock_ ? clock_->UnixSeconds() : 0;
  line["user_property"] = name;
  line["value"] = value;
  if (logLevel_ == LogLevel::Debug) spdlog::debug("Analytics user property {} = {}", name, value);
  Write(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void AnalyticsSdk::Write(std::string line) {
  worker_->Post([this, line = std::move(line)] { file_->Append(line); });
}

void AnalyticsSdk::Flush() {
  worker_->Post([this] { file_->Flush(); });
  // Must not be reached from a dependency callback: that runs as a job, which would then wait for
  // itself.
  worker_->WaitIdle();
}

}  // namespace rt
