// A picture of the engine's current frame, drawn off screen and written as a PNG.
#pragma once
#include <functional>
#include <string>

#include "runtime/core/engine.h"
#include "runtime/render/draw_list.h"

namespace platform {

// Fills a draw list with what the engine's scene shows.
using FramePainter = std::function<void(rt::Engine&, rt::DrawList&)>;

// Draws the engine's current frame off screen and writes it as a PNG; false (logged) on failure.
bool SaveScreenshot(rt::Engine& engine, const FramePainter& paint, const std::string& path);

}  // namespace platform
