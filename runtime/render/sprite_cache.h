// Sprites made once and shared by every engine of the process, by key.
#pragma once
#include <functional>
#include <string>

#include "runtime/render/sprite.h"

namespace rt {

// The sprite stored under key, made by make the first time (under a lock: threads may ask).
SpritePtr CachedSprite(const std::string& key, const std::function<SpritePtr()>& make);

}  // namespace rt
