// boltfall: the program. Reads the command line, finds the player's data folder, wires the platform
// services into the engine, registers the scenes and runs them in a window or headless.
#include <malloc.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>

#include "analytics/analytics_settings.h"
#include "app/level_run.h"
#include "app/replay_batch.h"
#include "platform/command_line.h"
#include "platform/headless/headless_driver.h"
#include "platform/sdl/quit_signals.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/video.h"
#include "platform/sdl/window_runner.h"
#include "runtime/core/engine.h"
#include "runtime/core/log.h"
#include "runtime/io/data_dir.h"
#include "runtime/io/memory_prefs.h"
#include "runtime/io/sqlite_prefs.h"
#include "runtime/ui/draw_list_builder.h"
#include "runtime/io/data_dir_lock.h"
#include "scenes/loading_scene.h"
#include "scenes/register_scenes.h"

namespace {

constexpr int kExitBadUsage = 2;
// Blocks this large (pictures, level buffers) get pages of their own that go back to the system
// when freed, and free memory at the top of the heap past the trim size is handed back at once:
// otherwise the allocator keeps what a level let go of for good.
constexpr int kOwnPagesFromBytes = 128 * 1024;
constexpr int kTrimFromBytes = 1024 * 1024;
// One heap for every thread: pictures drawn on worker threads would otherwise leave their freed
// memory in heaps of their own, which are never handed back.
constexpr int kHeaps = 1;
constexpr int kExitAlreadyRunning = 4;  // another instance holds the data folder

int Run(const platform::CommandLine& line) {
  rt::InitLogging();
  const std::filesystem::path gameDataDir = std::filesystem::path(BOLTFALL_SOURCE_DIR) / "data";
  // Replays for the level tools keep no record, so they need no data folder; they are short, so
  // the allocator may keep what it frees.
  if (line.headless && !line.paces.empty()) return RunReplayBatch(line, gameDataDir);
  mallopt(M_MMAP_THRESHOLD, kOwnPagesFromBytes);
  mallopt(M_TRIM_THRESHOLD, kTrimFromBytes);
  mallopt(M_ARENA_MAX, kHeaps);
  std::filesystem::path dataDir =
      rt::ChooseDataDir("boltfall", rt::DataDirInputsFromEnvironment(line.dataDir, "BOLTFALL_DATA_DIR"));
  rt::EnsureDataDir(dataDir);
  spdlog::info("Player data in {}", dataDir.string());
  // Two games on one folder would each write their whole record over the other's. A level run
  // keeps the record as it was, so it needs no lock.
  std::string holder;
  const std::optional<rt::DataDirLock> lock =
      line.level.empty() ? rt::DataDirLock::Take(dataDir, &holder) : std::optional<rt::DataDirLock>();
  if (line.level.empty() && !lock) {
    const std::string message = "the game is already running with the data folder " + dataDir.string() + " (" +
                                holder + "). Close it first, or choose another folder with --data-dir.";
    std::fprintf(stderr, "boltfall: %s\n", message.c_str());
    if (!line.headless) platform::ShowErrorBox("boltfall is already running", message);
    return kExitAlreadyRunning;
  }
  platform::InstallQuitSignals();

  // The first screen's pictures are drawn while the window opens and the store loads.
  if (line.level.empty() && line.scene.empty()) boltfall::DrawLoadingArtAhead();
  rt::Engine engine;
  rt::Services& services = engine.services();
  // A new store waits for the disk several times (each commit is a sync): it opens on a worker
  // while the system makes the window.
  std::future<std::unique_ptr<rt::PreferenceStore>> store =
      std::async(std::launch::async, [folder = dataDir.string()] { return rt::OpenPreferenceStore(folder); });
  platform::WindowOptions windowOptions;
  windowOptions.maxFrames = line.frames;
  windowOptions.screenshotPath = line.screenshotPath;
  std::optional<platform::GameWindow> window;
  if (!line.headless) window.emplace(windowOptions);
  services.prefs = store.get();
  if (window && !window->ok()) return 1;
  // A level run leaves the player's record as it was.
  if (!line.level.empty()) services.prefs = std::make_shared<rt::MemoryPreferenceStore>();
  services.random->Seed(line.seed);
  if (line.headless) {
    // Headless runs stay silent and open no browser; only the offline setting applies.
    services.network =
        std::make_shared<platform::SettingNetworkStatus>(platform::SettingNetworkStatus::OfflineFromEnvironment());
  } else {
    platform::InstallDesktopServices(services);
    services.audio = std::make_shared<platform::MixerAudio>();
  }

  boltfall::GameOptions options{dataDir, line.headless, line.seed};
  options.gameDataDir = gameDataDir;
  // Event logs go to the player's data folder; needs the final preference store.
  boltfall::InstallAnalyticsServices(
      engine, boltfall::LoadAnalyticsSettings(options.gameDataDir / "config" / "analytics.json"), dataDir);
  options.level = line.level;
#ifndef NDEBUG
  options.developmentBuild = true;
#endif
  std::string first = boltfall::RegisterScenes(engine, options);
  if (!line.scene.empty()) {
    if (!engine.scenes().Has(line.scene)) throw std::invalid_argument("no scene named \"" + line.scene + "\"");
    first = line.scene;
  }
  engine.scenes().LoadScene(first);

  if (line.headless && !line.level.empty()) return RunLevelHeadless(engine, line, options.gameDataDir / "levels");
  if (line.headless) {
    platform::HeadlessOptions headless;
    headless.frames = line.frames.value_or(platform::kDefaultHeadlessFrames);
    headless.seed = line.seed;
    if (!line.tapsPath.empty()) headless.taps = platform::LoadTapScript(line.tapsPath);
    headless.screenshotPath = line.screenshotPath;
    headless.frameTimesPath = line.frameTimesPath;
    return platform::RunHeadless(engine, headless, rt::BuildDrawList) ? 0 : 1;
  }
  return platform::RunWindow(engine, *window, windowOptions, rt::BuildDrawList);
}

}  // namespace

int main(int argc, char** argv) {
  platform::CommandLine line;
  try {
    line = platform::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "boltfall: %s (see --help)\n", e.what());
    return kExitBadUsage;
  }
  if (line.help) {
    std::fputs(platform::CommandLineHelp().c_str(), stdout);
    return 0;
  }
  try {
    return Run(line);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "boltfall: %s (see --help)\n", e.what());
    return kExitBadUsage;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "boltfall: %s\n", e.what());
    return 1;
  }
}
