// The interactive front end: a resizable portrait window that feeds pointer and keys to the engine,
// runs frames in real time and draws each one.
#pragma once
#include <optional>
#include <string>

#include "platform/sdl/screenshot.h"
#include "runtime/core/engine.h"

namespace platform {

struct WindowOptions {
  std::string title = "boltfall";
  int width = 540, height = 1170;  // window pixels at start; the screen keeps the engine's size
  std::optional<int> maxFrames;    // close after this many frames; none = until the player quits
  std::string screenshotPath;      // PNG of the last frame when the window closes; empty = none
};

// Runs until the window closes or Escape is pressed, then calls NotifyQuit. Returns the process
// exit status: 0, or 1 when the window could not be opened or the screenshot not written.
int RunWindow(rt::Engine& engine, const WindowOptions& options, const FramePainter& paint);

}  // namespace platform
