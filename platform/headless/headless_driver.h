// Runs an engine without a window: fixed 1/60 s frames, a seeded random source, scripted taps and an
// optional screenshot of the last frame through the off-screen renderer.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/tap_script.h"
#include "platform/sdl/screenshot.h"
#include "runtime/core/engine.h"

namespace platform {

struct HeadlessOptions {
  int frames = 600;                // frames to run
  uint32_t seed = 0;               // seed of engine.services().random
  std::vector<ScriptedTap> taps;   // pressed on their frame, released on the next
  std::string screenshotPath;      // PNG of the last frame; empty = none
  std::string frameTimesPath;      // each frame's wall time, one a line; empty = none
};

constexpr float kHeadlessFrameSeconds = 1.f / 60;  // fixed frame time, seconds

// Runs the frames and ends with NotifyQuit. Returns false (after logging why) when the screenshot
// or the frame times could not be written.
bool RunHeadless(rt::Engine& engine, const HeadlessOptions& options, const FramePainter& paint);

}  // namespace platform
