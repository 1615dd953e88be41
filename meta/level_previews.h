// The preview pictures of a list of levels (the challenge list), each drawn on a worker thread the
// first time it is asked for and kept for the run, so that opening a popup never waits for one
// (headless, it is drawn then: a run shows it on the same frame every time).
// A level's file is read when its picture is first asked for.
#pragma once
#include <memory>
#include <vector>

#include "puzzle/level_data.h"
#include "puzzle/level_shelf.h"
#include "runtime/core/frame_task.h"
#include "runtime/render/sprite.h"

namespace boltfall {

class LevelPreviews {
 public:
  explicit LevelPreviews(LevelShelf levels, int widthPx = 520);
  explicit LevelPreviews(std::vector<puzzle::LevelData> levels, int widthPx = 520);
  // Waits for drawings still under way.
  ~LevelPreviews();
  LevelPreviews(const LevelPreviews&) = delete;
  LevelPreviews& operator=(const LevelPreviews&) = delete;

  // Headless (frames faster than real time): a picture is drawn in the frame it is first asked for.
  bool drawInFrame = false;

  size_t size() const { return levels_.size(); }
  // The picture of level `index` once drawn; until then null, and the first call starts drawing
  // it. Throws std::out_of_range naming the list and the index, rt::DataError for a damaged file.
  rt::SpritePtr Get(size_t index);
  // The picture of level `index`, drawn now if it is not yet (blocks).
  rt::SpritePtr Wait(size_t index);

 private:
  void Start(size_t index);
  LevelShelf levels_;  // read on the main thread only
  int widthPx_;
  std::vector<rt::FrameTask<rt::SpritePtr>> drawing_;
  std::vector<rt::SpritePtr> drawn_;
};

}  // namespace boltfall
