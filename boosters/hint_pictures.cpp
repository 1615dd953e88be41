#include "boosters/hint_pictures.h"

#include <stdexcept>

#include "boosters/hint_picture.h"
#include "runtime/json_read.h"

namespace boltfall {

HintPictures::HintPictures(std::string name, std::vector<puzzle::LevelData> levels)
    : name_(std::move(name)), levels_(std::move(levels)), drawn_(levels_.size()) {
  for (const puzzle::LevelData& level : levels_)
    if (level.solution.empty())
      throw rt::DataError(level.source + ": no recorded solution to draw the hint picture of " + name_ + " from");
}

rt::SpritePtr HintPictures::At(int index) {
  if (index < 0 || size_t(index) >= levels_.size())
    throw std::out_of_range(name_ + ": index " + std::to_string(index) + " of " + std::to_string(levels_.size()));
  rt::SpritePtr& sprite = drawn_[size_t(index)];
  if (!sprite) sprite = HintSprite(levels_[size_t(index)]);
  return sprite;
}

}  // namespace boltfall
