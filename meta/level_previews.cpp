/*
 * Holds a task slot and a sprite slot for each level. Start fills the task slot, and Get or Wait
 * moves the finished picture into the sprite slot; while either is filled no second drawing
 * starts, so Get can be called every frame.
 */
#include "meta/level_previews.h"

#include <stdexcept>
#include <string>

#include "meta/level_preview.h"

namespace boltfall {

// The vectors are sized from levels_, as the parameter has been moved from; this needs levels_
// declared before them.
LevelPreviews::LevelPreviews(LevelShelf levels, int widthPx)
    : levels_(std::move(levels)), widthPx_(widthPx), drawing_(levels_.size()), drawn_(levels_.size()) {}

LevelPreviews::LevelPreviews(std::vector<puzzle::LevelData> levels, int widthPx)
    : LevelPreviews(LevelShelf::FromData("level previews", puzzle::LevelList::Challenge, std::move(levels)), widthPx) {}

LevelPreviews::~LevelPreviews() {
  for (auto& f : drawing_) f.Drop();
}

void LevelPreviews::Start(size_t index) {
  if (index >= drawn_.size())
    throw std::out_of_range("level previews: index " + std::to_string(index) + " of " + std::to_string(drawn_.size()));
  if (drawn_[index] || drawing_[index].valid()) return;
  // The level is read here on the calling thread and captured by value, so the drawing does not
  // touch this object.
  drawing_[index] = rt::FrameTask<rt::SpritePtr>(drawInFrame, [level = levels_.Data(int(index)), width = widthPx_] {
    return LevelPreviewSprite(level, width);
  });
}

rt::SpritePtr LevelPreviews::Get(size_t index) {
  Start(index);
  if (drawing_[index].Done()) drawn_[index] = drawing_[index].Take();
  return drawn_[index];
}

rt::SpritePtr LevelPreviews::Wait(size_t index) {
  Start(index);
  if (drawing_[index].valid()) drawn_[index] = drawing_[index].Take();
  return drawn_[index];
}

}  // namespace boltfall
