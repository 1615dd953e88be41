/*
 * Opens web links through the desktop's URL handler, reads an offline switch from the environment
 * and logs haptic requests. Open lets a URL reach the launcher only after IsWebUrl accepts it, and
 * passes program and URL as separate arguments. InstallDesktopServices reads the environment once,
 * so a later change to it does not reach the installed network status.
 */
#include "platform/sdl/desktop_services.h"

#include <spawn.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform {

namespace {

// Only `text` is folded to lower case, so `prefix` must be given in lower case. The size test
// comes first and keeps std::equal inside `text`.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  size_t n = std::strlen(prefix);
  return text.size() >= n && std::equal(prefix, prefix + n, text.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

bool IsWebUrl(const std::string& url) {
  size_t hostStart;
  if (StartsWithNoCase(url, "https://"))
    hostStart = 8;
  else if (StartsWithNoCase(url, "http://"))
    hostStart = 7;
  else
    return false;
  bool clean = std::none_of(url.begin(), url.end(), [](char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as control characters.
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
  });
  size_t hostEnd = url.find_first_of("/?#", hostStart);
  return clean && (hostEnd == std::string::npos ? url.size() : hostEnd) > hostStart;
}

XdgUrlOpener::XdgUrlOpener(std::string program, Launcher launcher)
    : program_(std::move(program)), launcher_(std::move(launcher)) {}

bool XdgUrlOpener::Open(const std::string& url) {
  if (!IsWebUrl(url)) {
    spdlog::warn("Refused to open a URL that is not http or https: {}", url);
    return false;
  }
  if (!launcher_({program_, url})) {
    spdlog::warn("Could not start {} to open {}", program_, url);
    return false;
  }
  spdlog::info("Opened URL: {}", url);
  return true;
}

bool XdgUrlOpener::SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  // The pointers borrow from `argv`, which outlives the spawn call.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  // An exited child stays a zombie until someone waits for it; the wait blocks, so it gets its own
  // thread.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

bool SettingNetworkStatus::OfflineFromEnvironment() {
  const char* value = std::getenv("BOLTFALL_OFFLINE");
  if (!value) return false;
  std::string v(value);
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
  return v == "1" || v == "true" || v == "yes";
}

void LoggingHaptics::MediumImpact() { spdlog::debug("Haptics: medium impact"); }
void LoggingHaptics::DefaultVibration() { spdlog::debug("Haptics: default vibration"); }

void InstallDesktopServices(rt::Services& services) {
  services.urlOpener = std::make_shared<XdgUrlOpener>();
  services.network = std::make_shared<SettingNetworkStatus>(SettingNetworkStatus::OfflineFromEnvironment());
  services.haptics = std::make_shared<LoggingHaptics>();
}

}  // namespace platform
