// Saves a PNG of an engine's current frame into the folder named by BOLTFALL_SHOTS (nothing when
// it is unset), so the screens can be looked at as a player sees them.
#pragma once
#include <cstdlib>
#include <string>

#include "platform/headless/headless_driver.h"
#include "runtime/ui/draw_list_builder.h"

namespace screentest {

inline void Shot(rt::Engine& engine, const std::string& name) {
  const char* dir = std::getenv("BOLTFALL_SHOTS");
  if (!dir || !*dir) return;
  platform::SaveScreenshot(engine, rt::BuildDrawList, std::string(dir) + "/" + name + ".png");
}

}  // namespace screentest
