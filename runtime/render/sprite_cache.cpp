#include "runtime/render/sprite_cache.h"

#include <map>
#include <mutex>

namespace rt {

SpritePtr CachedSprite(const std::string& key, const std::function<SpritePtr()>& make) {
  static std::mutex mutex;
  static std::map<std::string, SpritePtr> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  return cache[key] = make();
}

}  // namespace rt
