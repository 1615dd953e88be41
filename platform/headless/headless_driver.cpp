/*
 * Plays scripted taps into the engine at a fixed frame time, then saves the requested results. One
 * index walks the taps, so they must be sorted by frame.
 */
#include "platform/headless/headless_driver.h"

#include <spdlog/spdlog.h>

#include "platform/headless/frame_time_log.h"
#include "platform/sdl/quit_signals.h"
#include "runtime/host/platform_services.h"

namespace platform {

bool RunHeadless(rt::Engine& engine, const HeadlessOptions& options, const FramePainter& paint) {
  if (engine.services().random) engine.services().random->Seed(options.seed);
  size_t next = 0;
  std::vector<rt::Vec2> releases;  // taps pressed last frame
  FrameTimeLog times;
  for (int frame = 0; frame < options.frames && !QuitSignalled(); ++frame) {
    times.BeginFrame();
    // Last frame's taps are released before new ones are pressed: a tap on frame 10 goes up on
    // frame 11.
    for (rt::Vec2 at : releases) engine.input().QueuePointerUp(at);
    releases.clear();
    for (; next < options.taps.size() && options.taps[next].frame == frame; ++next) {
      engine.input().QueuePointerDown(options.taps[next].position);
      releases.push_back(options.taps[next].position);
    }
    engine.Frame(kHeadlessFrameSeconds);
    times.EndFrame();
  }
  if (next < options.taps.size())
    spdlog::warn("{} scripted taps after the last frame ({}) were not played", options.taps.size() - next,
                 options.frames - 1);
  bool ok = options.screenshotPath.empty() || SaveScreenshot(engine, paint, options.screenshotPath);
  // Write stands before ok, so a failed screenshot does not stop the frame times from being saved.
  ok = (options.frameTimesPath.empty() || times.Write(options.frameTimesPath)) && ok;
  engine.NotifyQuit();
  return ok;
}

}  // namespace platform
