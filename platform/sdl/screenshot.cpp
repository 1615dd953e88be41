/*
 * Paints one frame into an off-screen canvas of the engine's screen size and saves it as a PNG.
 */
#include "platform/sdl/screenshot.h"

#include <spdlog/spdlog.h>

#include <exception>

#include "platform/sdl/offscreen_target.h"

namespace platform {

bool SaveScreenshot(rt::Engine& engine, const FramePainter& paint, const std::string& path) {
  try {
    rt::DrawList list;
    if (paint) paint(engine, list);
    OffscreenTarget target(engine.screenWidth(), engine.screenHeight());
    target.Draw(list, engine.screenWidth(), engine.screenHeight());
    // SavePng has already logged the reason.
    if (!target.SavePng(path)) return false;
    spdlog::info("Screenshot saved: {}", path);
    return true;
  } catch (const std::exception& e) {
    // A canvas that cannot be made throws and ends up here as false.
    spdlog::error("Screenshot {} failed: {}", path, e.what());
    return false;
  }
}

}  // namespace platform
