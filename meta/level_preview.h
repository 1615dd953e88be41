// The preview picture of a level, rasterised from its level data: the board, its holes, the
// plates in their starting places with their holes, and the screws standing in the holes.
#pragma once
#include <vector>

#include "puzzle/level_data.h"
#include "runtime/render/sprite.h"

namespace boltfall {

// Preview of one level, `widthPx` texture pixels wide (the height follows the board's shape).
rt::SpritePtr LevelPreviewSprite(const puzzle::LevelData& level, int widthPx = 520);
// One preview per level, in order (the catalogue's allSpecialLevelImgs for the challenge list).
std::vector<rt::SpritePtr> LevelPreviewSprites(const std::vector<puzzle::LevelData>& levels, int widthPx = 520);

}  // namespace boltfall
