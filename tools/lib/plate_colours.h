// Plate colours for a board: no two plates that touch or overlap at the start share a colour of
// the palette (each colour has its own mark for colour-blind players).
#pragma once
#include "puzzle/level_data.h"

namespace tools {

// Plates closer than this at the start count as touching, metres.
constexpr float kTouchGap = 0.1f;

bool PlatesTouch(const puzzle::PlateData& a, const puzzle::PlateData& b);
// Gives each plate a palette colour no plate touching it has, keeping its own where it can (earlier
// plates first). Throws std::runtime_error naming the level when the palette runs out.
void ColourPlates(puzzle::LevelData& level);

}  // namespace tools
