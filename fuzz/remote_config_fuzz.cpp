// The remote-configuration reader: any source file either fails its fetch with an error naming the
// file, or gives values whose every read returns a value of the asked kind or a RemoteConfigError.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "fuzz/target.h"
#include "sdk/remote_config.h"

namespace {

// The keys the game reads, and a few that damaged inputs tend to produce.
const char* const kKeys[] = {"AOA_FirstOpen", "AOA_SessionStart", "Inter_Start_Level", "Reward_Capping",
                             "Inter_Capping", "AOA_SwitchApps",   "Win_Capping",       "Lose_Capping",
                             "",              "a",                "0"};

const std::filesystem::path& SourceFile() {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("boltfall-remote-fuzz-" + std::to_string(getpid()) + ".json");
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static rt::RemoteConfig config({SourceFile()});
  std::ofstream(SourceFile(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                       std::streamsize(size));
  std::promise<std::pair<rt::FetchStatus, std::string>> done;
  config.FetchAsync(std::chrono::seconds(0), [&](rt::FetchStatus s, const std::string& e) { done.set_value({s, e}); });
  const auto [status, error] = done.get_future().get();
  if (status != rt::FetchStatus::Completed) {
    if (error.find(SourceFile().string()) == std::string::npos) {
      std::fprintf(stderr, "fetch error names no source: %s\n", error.c_str());
      std::abort();
    }
    return 0;
  }
  config.ActivateAsync(nullptr);
  config.WaitForPendingWork();
  for (const char* key : kKeys) {
    try {
      config.GetBoolean(key);
    } catch (const rt::RemoteConfigError&) {
    }
    try {
      config.GetInt64(key);
    } catch (const rt::RemoteConfigError&) {
    }
  }
  return 0;
}
