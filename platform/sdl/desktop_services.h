// Desktop stand-ins for phone facilities: the URL opener (xdg-open), network reachability from a
// setting, and haptics that only log.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/host/platform_services.h"
#include "runtime/host/services.h"

namespace platform {

// True for an absolute http or https URL with a host and no white space or control characters.
bool IsWebUrl(const std::string& url);

class XdgUrlOpener : public rt::UrlOpener {
 public:
  // Starts argv[0] with the given arguments, no shell; returns whether it started.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
  // program: the desktop's URL handler, looked up on PATH.
  explicit XdgUrlOpener(std::string program = "xdg-open", Launcher launcher = SpawnDetached);
  bool Open(const std::string& url) override;
  // posix_spawnp with the argument vector; a background thread reaps the child.
  static bool SpawnDetached(const std::vector<std::string>& argv);

 private:
  std::string program_;
  Launcher launcher_;
};

// Reachable unless offline was set (BOLTFALL_OFFLINE=1, true or yes).
class SettingNetworkStatus : public rt::NetworkStatus {
 public:
  explicit SettingNetworkStatus(bool offline) : offline_(offline) {}
  static bool OfflineFromEnvironment();
  bool IsReachable() const override { return !offline_; }

 private:
  bool offline_;
};

// A desktop has no vibration motor: each request is one debug line.
class LoggingHaptics : public rt::Haptics {
 public:
  void MediumImpact() override;
  void DefaultVibration() override;
};

// Replaces the URL opener, network status and haptics with the desktop ones.
void InstallDesktopServices(rt::Services& services);

}  // namespace platform
