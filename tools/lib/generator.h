// Generates levels for a place in a list: boards of a chosen outline and hole lattice, built
// backwards (each plate added on top covers holes the plates under it will need, so only some
// orders of falls keep enough holes usable), each proven solvable and measured by the depth
// measures; the first candidate meeting the aims wins, else the nearest. Rescue levels free every
// rescue key in their solution. Deterministic from the seed.
#pragma once
#include "puzzle/level_data.h"
#include "tools/lib/board_layout.h"
#include "tools/lib/difficulty.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tools {

// The search for a solution without a parking move may keep this many states in `level_report`:
// a board built around the parking motif with ten plates or more takes about 450,000 to prove it
// has none.
constexpr size_t kReportParkingStates = 1'500'000;

// The limits `level_report` measures with, but for that search; the generator aims at its figures.
inline DifficultyLimits ReportLimits() {
  DifficultyLimits limits;
  limits.maxStates = 150'000;
  return limits;
}

struct GeneratorOptions {
  uint64_t seed = 1;
  int minPlates = 3, maxPlates = 5;
  int freeHoles = 2;         // empty holes no plate covers at the start
  int blockedHoles = 3;      // empty holes under plates
  int minMoves = 3, maxMoves = 40;
  int minScrews = 0;         // boards with fewer screws are passed over
  float shareChance = 0.4f;  // chance that a plate may share screws with plates beneath
  bool withKey = false;      // one locked screw and its key
  bool withAdsHole = false;  // one spare hole behind an advertisement
  bool withRescue = false;   // two or three rescue keys and the character
  BoardShape shape = BoardShape::Rounded;
  float boardScale = 1;      // times the 5.4 x 7.2 m panel
  HoleLattice lattice = HoleLattice::Square;
  int attempts = 24;         // solvable candidates measured before taking the nearest
  size_t maxStates = 300'000;  // solver bound for a candidate
  std::string source = "generated.json";
  // Aims: random play loses at least this share, every shortest solution parks a screw.
  double minLoss = 0;
  bool wantParking = false;
  // Build the board around the parking motif (tools/lib/parking_motif.h); the planned free and
  // blocked holes should then leave it its two empty holes.
  bool parkingMotif = false;
  int motifBlockedHoles = 0;  // empty holes under the motif's base, usable once it has fallen
  int motifsKept = 24;        // motifs found per board for its candidates to choose from
  // Take only boards that a wrong move can lose (some dead state is reachable).
  bool requireTrap = false;
  // Take only boards with at most this many dead states the game's defeat test misses (among the
  // sampled states when the board is too big to explore); negative: no limit.
  int maxSilentDead = -1;
  // How candidates are measured (the report's limits by default, so its figures are the aims').
  DifficultyLimits measure = ReportLimits();
  // The last word on a board with its recorded solution (playing it in the game, say); asked only
  // of a board about to become the best so far. Empty: every board passes.
  std::function<bool(const puzzle::LevelData&)> accept;
};

struct GeneratedLevel {
  puzzle::LevelData level;  // with its recorded solution
  Difficulty difficulty;
  int attempts = 0;
  bool aimsMet = false;
};

// Nothing when no solvable candidate turned up within the attempts.
std::optional<GeneratedLevel> GenerateLevel(const GeneratorOptions& options);

}  // namespace tools
