// Sprites made once and shared by every engine of the process, by key, while something uses them.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "runtime/render/sprite.h"

namespace rt {

// The sprite stored under key, made by make the first time. Threads may ask: a picture is drawn
// outside the cache's lock, so one thread's drawing holds up no other thread's look-up.
SpritePtr CachedSprite(const std::string& key, const std::function<SpritePtr()>& make);

// A sprite wanted under key, and how to make it.
struct SpriteOrder {
  std::string key;
  std::function<SpritePtr()> make;
};
// Makes the sprites of the orders whose keys are not stored yet, two at a time (on the calling
// thread and a worker), and stores them: the pictures a level starts with are
// drawn side by side instead of one after the other. An order that throws fails the call once
// every other one is done.
void CacheSpritesAtOnce(std::vector<SpriteOrder> orders);

// Lets go of the kept sprites that nothing else holds any more (the plates of levels gone), so the
// cache keeps what the current scene shows; returns how many went.
size_t ReleaseUnusedSprites();

}  // namespace rt
