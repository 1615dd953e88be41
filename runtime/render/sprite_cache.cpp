#include "runtime/render/sprite_cache.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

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
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto it = cache.sprites.find(key);
    if (it != cache.sprites.end()) return it->second;
  }
  // Drawn outside the lock: a worker drawing pictures ahead holds up no frame asking for one it
  // has. Two threads asking for one key at once both draw it; the first stored is everyone's.
  SpritePtr made = make();
  std::lock_guard<std::mutex> lock(cache.mutex);
  return cache.sprites.emplace(key, std::move(made)).first->second;
}

void CacheSpritesAtOnce(std::vector<SpriteOrder> orders) {
  // The calling thread and one more: a level's board, its longest picture, on one and its plates
  // on the other. More threads left the first frame as it was and the heap more scattered (the
  // session's memory grew faster).
  constexpr size_t kMaxThreads = 2;
  Cache& cache = TheCache();
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    std::vector<SpriteOrder> missing;
    for (SpriteOrder& order : orders)
      if (!cache.sprites.count(order.key) &&
          std::none_of(missing.begin(), missing.end(), [&](const SpriteOrder& m) { return m.key == order.key; }))
        missing.push_back(std::move(order));
    orders.swap(missing);
  }
  if (orders.empty()) return;
  std::vector<SpritePtr> made(orders.size());
  std::atomic<size_t> next{0};
  std::mutex failedMutex;
  std::exception_ptr failed;
  auto work = [&] {
    for (size_t i; (i = next++) < orders.size();) {
      try {
        made[i] = orders[i].make();
      } catch (...) {
        std::lock_guard<std::mutex> lock(failedMutex);
        if (!failed) failed = std::current_exception();
      }
    }
  };
  const size_t threads = std::min({orders.size(), kMaxThreads, size_t(std::max(1u, std::thread::hardware_concurrency()))});
  std::vector<std::thread> helpers;
  for (size_t i = 1; i < threads; ++i) helpers.emplace_back(work);
  work();
  for (std::thread& t : helpers) t.join();
  if (failed) std::rethrow_exception(failed);
  std::lock_guard<std::mutex> lock(cache.mutex);
  for (size_t i = 0; i < orders.size(); ++i) cache.sprites.emplace(orders[i].key, std::move(made[i]));
}

size_t ReleaseUnusedSprites() {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  return std::erase_if(cache.sprites, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace rt
