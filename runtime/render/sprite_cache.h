// Sprites made once and shared by every engine of the process, by key, while something uses them.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "runtime/render/sprite.h"

namespace rt {

// The sprite stored under key, made by make the first time (under a lock: threads may ask).
SpritePtr CachedSprite(const std::string& key, const std::function<SpritePtr()>& make);

// Lets go of the kept sprites that nothing else holds any more (the plates of levels gone), so the
// cache keeps what the current scene shows; returns how many went.
size_t ReleaseUnusedSprites();

}  // namespace rt
