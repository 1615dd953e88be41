// Following each screw of a level from hole to hole along a list of moves.
#pragma once
#include <map>
#include <vector>

#include "puzzle/level_data.h"
#include "puzzle/rules_model.h"

// Screws that moved a second time: a parking move.
inline int ScrewsMovedTwice(const puzzle::LevelData& level, const std::vector<puzzle::Move>& moves) {
  std::map<int, int> screwAt, movesOf;  // hole -> screw, screw -> moves
  for (size_t h = 0; h < level.holes.size(); ++h)
    if (level.holes[h].hasScrew) screwAt[int(h)] = int(h);
  for (const puzzle::Move& m : moves) {
    const int screw = screwAt.at(m.from);
    screwAt.erase(m.from);
    screwAt[m.to] = screw;
    ++movesOf[screw];
  }
  int twice = 0;
  for (auto [screw, n] : movesOf) twice += n > 1;
  return twice;
}
