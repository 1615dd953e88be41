// Keys and rescue keys waiting below the board must not cover one another: the key drawn in an
// area is wider than many areas, so two keys apart by their areas can still overlap on screen.
#pragma once
#include "puzzle/level_data.h"

namespace tools {

// The drawn key's size, metres, and the least gap between two keys.
constexpr float kKeyDrawnWidth = 0.7f, kKeyDrawnHeight = 0.36f, kKeyGap = 0.05f;
// Rows keys move down by when they overlap, metres.
constexpr float kKeyRowStep = 0.7f;

// Whether two keys, each drawn at least as large as the key picture, overlap.
bool KeysOverlap(const puzzle::AreaData& a, const puzzle::AreaData& b);
// Moves keys that overlap an earlier one (lock keys first, then rescue keys) down a row at a time
// until they are clear. Only heights change: a key is freed by the falls over its width, so the
// level plays the same. Returns how many keys moved.
int SpreadKeys(puzzle::LevelData& level);

}  // namespace tools
