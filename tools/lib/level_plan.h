// The plan of the shipped level lists: for each list and level number, the generator options:
// board shape and hole lattice, size growing along the list, aims for random-play loss and
// parking in a saw-tooth (a spike every fifth level, a rest level after it), and where keys, ads
// holes and rescue levels fall.
#pragma once
#include "puzzle/level_data.h"
#include "tools/lib/generator.h"

namespace tools {

// Levels per list, and the first normal level that is generated (the ones before are hand-made).
constexpr int kNormalLevels = 300;
constexpr int kFirstGeneratedNormal = 9;  // index
constexpr int kChallengeLevels = 24;
constexpr int kSuperHardLevels = 12;
// Seconds a player may take per move of the shortest solution, and the least time allowed, in
// super-hard levels: several times what the solution needs.
constexpr int kSuperHardSecondsPerMove = 8;
constexpr int kSuperHardMinTime = 60;

int PlannedCount(puzzle::LevelList list);
// `seed` shifts every level's seed, for another draw of the same plan.
GeneratorOptions PlannedOptions(puzzle::LevelList list, int index, uint64_t seed = 0);
// The same level built around the parking motif: its two free holes, no other empty hole but the
// ones under the motif's base, and parking aimed at.
void WithParkingMotif(GeneratorOptions& options);
// The time limit a super-hard level gets for its shortest solution, rounded up to 10 s.
int SuperHardTimeFor(int solutionMoves);

}  // namespace tools
