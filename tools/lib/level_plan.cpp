#include "tools/lib/level_plan.h"

#include <algorithm>
#include <cmath>

namespace tools {

using puzzle::LevelList;

namespace {

bool In(int n, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), n) != set.end(); }

}  // namespace

int PlannedCount(LevelList list) {
  switch (list) {
    case LevelList::Normal:
    case LevelList::Hard: return kNormalLevels;
    case LevelList::Challenge: return kChallengeLevels;
    case LevelList::SuperHard: return kSuperHardLevels;
  }
  return 0;
}

int SuperHardTimeFor(int solutionMoves) {
  int t = std::max(kSuperHardMinTime, solutionMoves * kSuperHardSecondsPerMove);
  return (t + 9) / 10 * 10;
}

GeneratorOptions PlannedOptions(LevelList list, int index) {
  GeneratorOptions o;
  o.source = std::string(puzzle::LevelListFolder(list)) + "/" + puzzle::LevelFileName(index);
  o.seed = 0x5EED0000ull + uint64_t(list) * 1000 + uint64_t(index);
  int n = index + 1;  // level number as players see it
  // Every generated board can be lost by a wrong move, and only in ways the game declares.
  o.requireTrap = true;
  o.maxSilentDead = 0;
  double t = std::clamp(double(index) / (kNormalLevels - 1), 0.0, 1.0);
  switch (list) {
    case LevelList::Normal:
    case LevelList::Hard: {
      o.minPlates = 3 + int(std::lround(t * 3));
      o.maxPlates = o.minPlates + 1 + int(std::lround(t * 2));
      o.freeHoles = t < 0.35 ? 3 : 2;
      o.blockedHoles = 2 + int(std::lround(t * 3));
      o.targetScore = 5 + 9 * t;
      o.minMoves = 3 + int(std::lround(5 * t));
      o.withKey = In(n, {13, 19, 24, 31, 36, 43, 48, 55, 60, 67});
      o.withAdsHole = In(n, {12, 22, 33, 45, 58, 66});
      o.withRescue = In(n, {16, 27, 39, 51, 63});
      if (list == LevelList::Hard) {
        o.minPlates += 1;
        o.maxPlates += 1;
        o.freeHoles = std::max(1, o.freeHoles - 1);
        o.targetScore += 3;
        o.minMoves += 2;
        o.withRescue = false;  // rescue belongs to the normal list
      }
      break;
    }
    case LevelList::Challenge:
      t = double(index) / (kChallengeLevels - 1);
      o.minPlates = 5;
      o.maxPlates = 7;
      o.freeHoles = 2;
      o.blockedHoles = 4;
      o.targetScore = 12 + 4 * t;
      o.minMoves = 9;
      o.withKey = index % 3 == 1;
      break;
    case LevelList::SuperHard:
      t = double(index) / (kSuperHardLevels - 1);
      o.minPlates = 7;
      o.maxPlates = 9;
      o.freeHoles = 2;
      o.blockedHoles = 5;
      o.targetScore = 16 + 5 * t;
      o.minMoves = 12;
      o.withKey = index % 4 == 2;
      break;
  }
  return o;
}

}  // namespace tools
