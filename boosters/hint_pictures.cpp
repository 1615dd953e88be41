/*
 * Keeps one cache slot per level and fills it on demand. Prefetch stores a future for the drawing
 * in the slot; At turns that result into a sprite, or draws on the spot when nothing was started.
 * LevelAt is the common check in front of At and Solution, while Prefetch does its own and returns
 * quietly.
 */
#include "boosters/hint_pictures.h"

#include "boosters/hint_picture.h"
#include "runtime/core/checked_at.h"
#include "runtime/io/json_read.h"

namespace boltfall {

HintPictures::HintPictures(std::string name, LevelShelf levels)
    : name_(std::move(name)), levels_(std::move(levels)), drawn_(levels_.size()) {}

HintPictures::HintPictures(std::string name, std::vector<puzzle::LevelData> levels)
    : HintPictures(name, LevelShelf::FromData(name, puzzle::LevelList::Normal, std::move(levels))) {}

const puzzle::LevelData& HintPictures::LevelAt(int index) const {
  rt::CheckedAt(drawn_, index, name_);
  const puzzle::LevelData& level = levels_.Data(index);
  if (level.solution.empty())
    throw rt::DataError(level.source + ": no recorded solution to draw the hint picture of " + name_ + " from");
  return level;
}

const std::vector<puzzle::MoveData>& HintPictures::Solution(int index) const { return LevelAt(index).solution; }

rt::SpritePtr HintPictures::At(int index) {
  const puzzle::LevelData& level = LevelAt(index);
  Entry& entry = drawn_[size_t(index)];
  // Textures are made on the main thread only; the worker draws the pixels.
  if (!entry.sprite && entry.drawing.valid()) entry.sprite = entry.drawing.get().ToSprite(HintSpriteName(level));
  if (!entry.sprite) entry.sprite = HintSprite(level);
  // One picture is kept (a few megabytes each): a level shows only its own.
  for (Entry& other : drawn_)
    if (&other != &entry) other.sprite = nullptr;
  return entry.sprite;
}

void HintPictures::Prefetch(int index) {
  if (index < 0 || size_t(index) >= levels_.size()) return;
  Entry& entry = drawn_[size_t(index)];
  // Starting again would overwrite the pending future, and a future from std::async blocks in its
  // destructor until its task ends.
  if (entry.sprite || entry.drawing.valid()) return;
  const puzzle::LevelData& level = levels_.Data(index);
  if (level.solution.empty()) return;  // At says so
  // The lambda captures its own copy of the level, so the worker does not read the shelf while it
  // draws.
  entry.drawing = std::async(std::launch::async, [level] { return RenderHintPicture(level); });
}

}  // namespace boltfall
