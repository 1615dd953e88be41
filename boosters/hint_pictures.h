// A list of hint pictures, one per level of a level list (allHints for the normal levels,
// allSuperHardHints for the super-hard ones). Drawn from the levels' recorded solutions: a level
// without one fails when its picture is asked for. Pictures are drawn the first time they are asked for,
// or ahead of time on a worker thread (Prefetch) so that showing one does not stall a frame.
#pragma once
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/level_data.h"
#include "puzzle/level_shelf.h"
#include "runtime/render/art_image.h"
#include "runtime/render/sprite.h"

namespace boltfall {

class HintPictures {
 public:
  // `name` ("allHints") names the list in errors; a level is read when its picture is asked for.
  HintPictures(std::string name, LevelShelf levels);
  HintPictures(std::string name, std::vector<puzzle::LevelData> levels);

  size_t size() const { return levels_.size(); }
  const std::string& name() const { return name_; }
  // The picture of level `index`, drawn on first use; the one picture kept. An index outside the list is an error of
  // the catalogue: std::out_of_range("allHints: index 12 of 10"); a level without a recorded
  // solution throws rt::DataError naming its file.
  rt::SpritePtr At(int index);
  // Starts drawing the picture of level `index` on a worker thread; At picks it up (waiting for
  // the rest if it is not done). Indices outside the list and levels without a solution are
  // ignored here and fail in At.
  void Prefetch(int index);
  // The recorded solution the picture of level `index` draws (same errors as At).
  const std::vector<puzzle::MoveData>& Solution(int index) const;

 private:
  const puzzle::LevelData& LevelAt(int index) const;  // checked, with a solution
  struct Entry {
    rt::SpritePtr sprite;
    std::future<rt::ArtImage> drawing;  // valid while a prefetch is pending
  };
  std::string name_;
  LevelShelf levels_;
  std::vector<Entry> drawn_;
};

using HintPicturesPtr = std::shared_ptr<HintPictures>;

}  // namespace boltfall
