/*
 * Clears overlaps between drawn keys by lowering the later one of a clashing pair. SpreadKeys
 * edits the level in place through pointers into its key lists.
 */
#include "tools/lib/key_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tools {

bool KeysOverlap(const puzzle::AreaData& a, const puzzle::AreaData& b) {
  // Two areas 0.5 wide count as 0.7 each, so w is 0.75.
  const float w = (std::max(a.size.x, kKeyDrawnWidth) + std::max(b.size.x, kKeyDrawnWidth)) / 2 + kKeyGap;
  const float h = (std::max(a.size.y, kKeyDrawnHeight) + std::max(b.size.y, kKeyDrawnHeight)) / 2 + kKeyGap;
  return std::fabs(a.center.x - b.center.x) < w && std::fabs(a.center.y - b.center.y) < h;
}

int SpreadKeys(puzzle::LevelData& level) {
  std::vector<puzzle::AreaData*> areas;
  for (puzzle::KeyData& k : level.keys) areas.push_back(&k.area);
  for (puzzle::RescueKeyData& k : level.rescue.keys) areas.push_back(&k.area);
  int moved = 0;
  for (size_t i = 0; i < areas.size(); ++i) {
    auto clash = [&] {
      // Earlier areas no longer move, so one pass leaves every pair clear.
      for (size_t j = 0; j < i; ++j)
        if (KeysOverlap(*areas[i], *areas[j])) return true;
      return false;
    };
    if (!clash()) continue;
    ++moved;
    while (clash()) areas[i]->center.y = std::round((areas[i]->center.y - kKeyRowStep) * 1000.f) / 1000.f;
  }
  return moved;
}

}  // namespace tools
