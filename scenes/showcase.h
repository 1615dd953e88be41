// A scene that exercises the runtime on its own: sprites, text, a hinged plate and a falling body.
#pragma once
#include "runtime/core/engine.h"

namespace boltfall {

inline constexpr const char* kShowcaseScene = "Showcase";

void RegisterShowcaseScene(rt::Engine& engine);

}  // namespace boltfall
