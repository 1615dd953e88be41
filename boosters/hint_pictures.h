// A list of hint pictures, one per level of a level list (allHints for the normal levels,
// allSuperHardHints for the super-hard ones). Built from the levels' recorded solutions: a level
// without one fails the build of the list. Pictures are drawn the first time they are asked for.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "puzzle/level_data.h"
#include "runtime/sprite.h"

namespace boltfall {

class HintPictures {
 public:
  // `name` ("allHints") names the list in errors. Throws rt::DataError naming the first level
  // without a recorded solution.
  HintPictures(std::string name, std::vector<puzzle::LevelData> levels);

  size_t size() const { return levels_.size(); }
  const std::string& name() const { return name_; }
  // The picture of level `index`, drawn on first use. An index outside the list is an error of
  // the catalogue: std::out_of_range("allHints: index 12 of 10").
  rt::SpritePtr At(int index);

 private:
  std::string name_;
  std::vector<puzzle::LevelData> levels_;
  std::vector<rt::SpritePtr> drawn_;
};

using HintPicturesPtr = std::shared_ptr<HintPictures>;

}  // namespace boltfall
