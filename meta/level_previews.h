// The preview pictures of a list of levels (the challenge list), each drawn on a worker thread the
// first time it is asked for and kept for the run, so that opening a popup never waits for one.
#pragma once
#include <future>
#include <memory>
#include <vector>

#include "puzzle/level_data.h"
#include "runtime/render/sprite.h"

namespace boltfall {

class LevelPreviews {
 public:
  explicit LevelPreviews(std::vector<puzzle::LevelData> levels, int widthPx = 520);
  // Waits for drawings still under way.
  ~LevelPreviews();
  LevelPreviews(const LevelPreviews&) = delete;
  LevelPreviews& operator=(const LevelPreviews&) = delete;

  size_t size() const { return levels_->size(); }
  // The picture of level `index` once drawn; until then null, and the first call starts drawing
  // it. Throws std::out_of_range naming the list and the index.
  rt::SpritePtr Get(size_t index);
  // The picture of level `index`, drawn now if it is not yet (blocks).
  rt::SpritePtr Wait(size_t index);

 private:
  void Start(size_t index);
  std::shared_ptr<const std::vector<puzzle::LevelData>> levels_;  // shared with the workers
  int widthPx_;
  std::vector<std::future<rt::SpritePtr>> drawing_;
  std::vector<rt::SpritePtr> drawn_;
};

}  // namespace boltfall
