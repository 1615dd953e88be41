// Runs an engine without a window: fixed 1/60 s frames, a seeded random source, scripted taps and an
// optional screenshot of the last frame through the off-screen renderer.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/tap_script.h"
#include "runtime/draw_list.h"
#include "runtime/engine.h"

namespace platform {

// Fills a draw list with what the engine's scene shows.
using FramePainter = std::function<void(rt::Engine&, rt::DrawList&)>;

struct HeadlessOptions {
  int frames = 600;                // frames to run
  uint32_t seed = 0;               // seed of engine.services().random
  std::vector<ScriptedTap> taps;   // pressed on their frame, released on the next
  std::string screenshotPath;      // PNG of the last frame; empty = none
  std::string frameTimesPath;      // each frame's wall time, one a line; empty = none
};

constexpr float kHeadlessFrameSeconds = 1.f / 60;  // fixed frame time, seconds

// Draws the engine's current frame off screen and writes it as a PNG; false (logged) on failure.
bool SaveScreenshot(rt::Engine& engine, const FramePainter& paint, const std::string& path);

// Runs the frames and ends with NotifyQuit. Returns false (after logging why) when the screenshot
// or the frame times could not be written.
bool RunHeadless(rt::Engine& engine, const HeadlessOptions& options, const FramePainter& paint);

}  // namespace platform
