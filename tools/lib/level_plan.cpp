#include "tools/lib/level_plan.h"

#include "tools/lib/parking_motif.h"

#include <algorithm>
#include <cmath>

namespace tools {

using puzzle::LevelList;

namespace {

// The most plates planned: well within the loader's and the rules model's limits, which the
// holes (screws, free and blocked) reach first.
constexpr int kPlannedPlates = 18;
// From this level no level has fewer than 12 plates, rest levels included.
constexpr int kTwelvePlatesFrom = 95;
constexpr int kLeastPlatesLate = 12;
// The last hundred, from the spike before it: at least 16 plates and 30 screws, most screws a
// plate's own.
constexpr int kBigBoardsFrom = 200;
constexpr int kBigBoardPlates = 16, kBigBoardScrews = 30;
constexpr float kBigBoardShareChance = 0.15f;
constexpr float kBigBoardScale = 1.2f;
constexpr int kBigBoardMaxMoves = 60;
// Empty holes under the parking motif's base: usable once it has fallen, by the rest of the board.
constexpr int kMotifBlockedHoles = 2;
// Boards of more plates than this get a panel this many times bigger around the motif.
constexpr int kMotifRoomyPlates = 10;
constexpr float kMotifBoardScale = 1.2f;
constexpr BoardShape kRoomyShapes[] = {BoardShape::Rounded, BoardShape::Hexagon, BoardShape::Arch, BoardShape::Notched,
                                       BoardShape::Oval, BoardShape::Octagon, BoardShape::Horseshoe};

// Plates planned for a normal level number: 5 up to level 11, 12 at level 100, 15 by 199, 17 from 200.
int PlatesAt(int n) {
  if (n <= 100) return 5 + int(std::lround(double(std::max(0, n - 11)) * 7 / 89));
  if (n < kBigBoardsFrom) return std::min(kPlannedPlates, 12 + int(std::lround(double(n - 100) * 3 / 100)));
  return std::min(kPlannedPlates - 1, kBigBoardPlates + 1 + int(std::lround(double(n - kBigBoardsFrom) / 100)));
}

// The saw-tooth: a spike every fifth level, the level after it a rest.
enum class Beat { Spike, Rest, Plain };
Beat BeatOf(int n) { return n % 5 == 0 ? Beat::Spike : n % 5 == 1 ? Beat::Rest : Beat::Plain; }

void SizeFor(GeneratorOptions& o, int plates) {
  o.minPlates = std::max(3, plates - 1);
  o.maxPlates = std::min(kPlannedPlates, plates);
  // Few empty holes under plates: each one is a hole some order of falls opens, and a board with
  // many of them leaves doomed boards where the game sees usable holes.
  o.blockedHoles = 1 + plates / 6;
  o.minMoves = std::min(25, plates + plates / 2);
}

// The last hundred: a bigger board, most screws a plate's own.
void BigBoard(GeneratorOptions& o, LevelList list) {
  o.minPlates = std::max(o.minPlates, kBigBoardPlates);
  o.minScrews = kBigBoardScrews;
  o.shareChance = kBigBoardShareChance;
  o.boardScale = kBigBoardScale;
  o.maxMoves = kBigBoardMaxMoves;
  // The scattered lattice leaves too few points apart for this many plates.
  if (o.lattice == HoleLattice::Mirrored) o.lattice = list == LevelList::Hard ? HoleLattice::Radial : HoleLattice::Staggered;
}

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

void WithParkingMotif(GeneratorOptions& o) {
  o.parkingMotif = true;
  o.freeHoles = kParkingMotifFreeHoles;
  o.blockedHoles = 0;
  o.motifBlockedHoles = kMotifBlockedHoles;
  o.wantParking = true;
  // Big boards prove it only with the report's search for a straight solution.
  o.measure.parkingStates = kReportParkingStates;
  // The motif's discs take room the other plates cannot anchor in: big boards get a bigger panel.
  if (o.maxPlates > kMotifRoomyPlates) o.boardScale *= kMotifBoardScale;
  // The scattered lattice has too few points at the motif's distances.
  if (o.lattice == HoleLattice::Mirrored) o.lattice = HoleLattice::Staggered;
  // The narrow outlines have no room for the motif's two discs: a roomy one instead, which the
  // neighbours in the list do not have.
  if (o.shape == BoardShape::Cross || o.shape == BoardShape::Tee) o.shape = BoardShape::Octagon;
  if (o.shape == BoardShape::Diamond) o.shape = BoardShape::Rounded;
  // The notched outline's cut-outs leave room for the motif only on the bigger panel.
  if (o.shape == BoardShape::Notched && o.maxPlates <= kMotifRoomyPlates) o.shape = BoardShape::Octagon;
}

int SuperHardTimeFor(int solutionMoves) {
  int t = std::max(kSuperHardMinTime, solutionMoves * kSuperHardSecondsPerMove);
  return (t + 9) / 10 * 10;
}

GeneratorOptions PlannedOptions(LevelList list, int index, uint64_t seed) {
  GeneratorOptions o;
  o.source = std::string(puzzle::LevelListFolder(list)) + "/" + puzzle::LevelFileName(index);
  o.seed = 0x5EED0000ull + uint64_t(list) * 1000 + uint64_t(index) + seed * 0x9E3779B9ull;
  const int n = index + 1;  // level number as players see it
  // Every generated board can be lost by a wrong move. A board with dead states the game does not
  // declare is taken only when no candidate without them turned up (the aims rank it last); the
  // live hint still tells the player there is no way out, and the report counts them.
  o.requireTrap = true;
  o.maxSilentDead = -1;
  o.freeHoles = 1;
  // Shapes and lattices turn over at different rates so neighbours look different.
  o.shape = BoardShape((index * 3 + int(list)) % kBoardShapes);
  o.lattice = HoleLattice((index + int(list) * 2 + index / kBoardShapes) % kHoleLattices);
  switch (list) {
    case LevelList::Normal: {
      const Beat beat = BeatOf(n);
      // From level 95 a plain level has 13 plates at least, so a rest level still has 12.
      const int plain = n >= kTwelvePlatesFrom ? std::max(PlatesAt(n), kLeastPlatesLate + 1) : PlatesAt(n);
      SizeFor(o, plain + (beat == Beat::Spike ? 1 : beat == Beat::Rest ? -1 : 0));
      if (n >= kTwelvePlatesFrom) o.minPlates = std::max(o.minPlates, kLeastPlatesLate);
      if (n >= kBigBoardsFrom) BigBoard(o, list);
      o.minLoss = n >= 30 ? 0.5 : 0.3;
      if (beat == Beat::Spike) o.minLoss += 0.1;
      o.wantParking = n >= 20 && beat != Beat::Rest && n % 5 != 2;
      if (n < 20) o.freeHoles = 2;
      o.withKey = n % 6 == 1 && beat != Beat::Rest;
      o.withAdsHole = n % 10 == 2;
      o.withRescue = n % 12 == 4;
      break;
    }
    case LevelList::Hard: {
      // A board of its own, a size up from the normal level of the number, with its own shape.
      SizeFor(o, std::min(kPlannedPlates, PlatesAt(std::max(n, 11)) + 1));
      if (n >= kBigBoardsFrom) BigBoard(o, list);
      o.minLoss = 0.6;
      o.wantParking = n % 2 == 0;
      o.withKey = n % 5 == 2;
      o.withAdsHole = n % 10 == 6;
      break;
    }
    case LevelList::Challenge:
      SizeFor(o, 8 + index / 4);
      o.minLoss = 0.6;
      o.wantParking = true;
      o.withKey = index % 3 == 1;
      break;
    case LevelList::SuperHard:
      SizeFor(o, 9 + index / 3);
      o.minLoss = 0.6;
      o.wantParking = true;
      o.withKey = index % 4 == 2;
      break;
  }
  o.attempts = 8;
  // The narrow shapes (cross, diamond, tee) have room for small boards only.
  if (o.maxPlates > 8 && (o.shape == BoardShape::Cross || o.shape == BoardShape::Diamond || o.shape == BoardShape::Tee))
    o.shape = kRoomyShapes[size_t(index) % std::size(kRoomyShapes)];
  // The hexagon's corners and the oval's ends leave too little room for the big boards.
  if (o.boardScale > 1 && o.shape == BoardShape::Hexagon)
    o.shape = (index + int(list)) % 2 ? BoardShape::Octagon : BoardShape::Rounded;
  if (o.boardScale > 1 && o.shape == BoardShape::Oval)
    o.shape = (index + int(list)) % 2 ? BoardShape::Notched : BoardShape::Arch;
  // Those swaps may give a hard level its normal level's look: another lattice then.
  if (list == LevelList::Hard && o.boardScale > 1) {
    const GeneratorOptions normal = PlannedOptions(LevelList::Normal, index, seed);
    if (normal.shape == o.shape && normal.lattice == o.lattice)
      o.lattice = o.lattice == HoleLattice::Radial ? HoleLattice::Square : HoleLattice::Radial;
  }
  return o;
}

}  // namespace tools
