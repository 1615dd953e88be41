#include "runtime/render/sprite_cache.h"

#include <map>
#include <mutex>

namespace rt {

namespace {

struct Cache {
  std::mutex mutex;
  std::map<std::string, SpritePtr> sprites;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

SpritePtr CachedSprite(const std::string& key, const std::function<SpritePtr()>& make) {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  auto it = cache.sprites.find(key);
  if (it != cache.sprites.end()) return it->second;
  return cache.sprites[key] = make();
}

size_t ReleaseUnusedSprites() {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  return std::erase_if(cache.sprites, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace rt
