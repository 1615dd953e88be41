// The plan of the shipped level lists: for each list and level number, the generator options
// that give a smooth difficulty curve with keys, ads holes and rescue levels spread through it.
#pragma once
#include "puzzle/level_data.h"
#include "tools/lib/generator.h"

namespace tools {

// Levels per list, and the first normal level that is generated (the ones before are hand-made).
constexpr int kNormalLevels = 70;
constexpr int kFirstGeneratedNormal = 10;  // index
constexpr int kChallengeLevels = 8;
constexpr int kSuperHardLevels = 12;
// Seconds a player may take per move of the shortest solution, and the least time allowed, in
// super-hard levels: several times what the solution needs.
constexpr int kSuperHardSecondsPerMove = 8;
constexpr int kSuperHardMinTime = 60;

int PlannedCount(puzzle::LevelList list);
GeneratorOptions PlannedOptions(puzzle::LevelList list, int index);
// The time limit a super-hard level gets for its shortest solution, rounded up to 10 s.
int SuperHardTimeFor(int solutionMoves);

}  // namespace tools
