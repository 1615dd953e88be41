#include "sdk/attribution_sdk.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>
#include <random>

#include "runtime/host/platform_services.h"
#include "runtime/io/json_read.h"
#include "runtime/io/prefs.h"
#include "sdk/analytics_sdk_file.h"
#include "sdk/analytics_sdk_worker.h"

namespace rt {

namespace {

// Random bits from the system, so two installations never share an id (a seeded game random
// source would give every device the same one).
std::string NewDeviceId() {
  std::random_device device;
  std::uniform_int_distribution<uint32_t> word;
  uint32_t w[4] = {word(device), word(device), word(device), word(device)};
  w[1] = (w[1] & 0xffff0fffu) | 0x00004000u;  // version 4
  w[2] = (w[2] & 0x3fffffffu) | 0x80000000u;  // variant 1
  return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:04x}{:08x}", w[0], w[1] >> 16, w[1] & 0xffffu, w[2] >> 16,
                     w[2] & 0xffffu, w[3]);
}

Json ToObject(const AttributionValues& values) {
  Json object = Json::object();
  for (const auto& [key, value] : values) object[key] = value;
  return object;
}

}  // namespace

AttributionSdk::AttributionSdk(AttributionSdkSettings settings, PreferenceStore& prefs,
                               std::shared_ptr<const Clock> clock)
    : settings_(std::move(settings)),
      clock_(std::move(clock)),
      file_(std::make_unique<JsonLinesFile>(settings_.eventLog)),
      worker_(std::make_unique<SdkWorker>()) {
  deviceId_ = prefs.GetString(kDeviceIdKey, "");
  if (deviceId_.empty()) {
    deviceId_ = NewDeviceId();
    prefs.SetString(kDeviceIdKey, deviceId_);
    // Committed now: a run that ends without a pause (killed) must not hand out a second id next
    // time. Without waiting for the disk: a power loss before the first save takes this whole
    // first launch back, the id with it, and the next launch starts as a first one.
    if (!prefs.FlushUnsynced()) spdlog::warn("Attribution: the new device id could not be stored yet");
  }
}

AttributionSdk::~AttributionSdk() {
  worker_->Post([this] { file_->Flush(); });
  worker_.reset();
}

void AttributionSdk::LogEvent(const std::string& name, const AttributionValues& values) {
  Json line;
  line["time"] = clock_ ? clock_->UnixSeconds() : 0;
  line["event"] = name;
  line["values"] = ToObject(values);
  Write(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void AttributionSdk::LogAdRevenue(const std::string& monetizationNetwork, int mediationNetwork,
                                  const std::string& currency, double revenue, const AttributionValues& parameters) {
  Json report;
  report["network"] = monetizationNetwork;
  report["mediation_network"] = mediationNetwork;
  report["currency"] = currency;
  report["revenue"] = revenue;
  report["parameters"] = ToObject(parameters);
  Json line;
  line["time"] = clock_ ? clock_->UnixSeconds() : 0;
  line["ad_revenue"] = std::move(report);
  Write(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void AttributionSdk::Write(std::string line) {
  worker_->Post([this, line = std::move(line)] { file_->Append(line); });
}

void AttributionSdk::Flush() {
  worker_->Post([this] { file_->Flush(); });
  worker_->WaitIdle();
}

}  // namespace rt
