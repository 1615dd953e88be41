// Generates levels for a target difficulty: random boards of plates over a grid of holes, each
// proven solvable (and measured) by the solver, rescue levels with every rescue key freed by the
// solution; the candidate nearest the target wins.
// Deterministic from the seed.
#pragma once
#include "puzzle/level_data.h"
#include "tools/lib/difficulty.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tools {

struct GeneratorOptions {
  uint64_t seed = 1;
  int minPlates = 3, maxPlates = 5;
  int freeHoles = 2;         // empty holes no plate covers at the start
  int blockedHoles = 3;      // empty holes under plates
  double targetScore = 8;    // DifficultyScore to aim at
  double tolerance = 1.5;    // accept a candidate this close at once
  int minMoves = 3, maxMoves = 40;
  bool withKey = false;      // one locked screw and its key
  bool withAdsHole = false;  // one spare hole behind an advertisement
  bool withRescue = false;   // two or three rescue keys and the character
  int attempts = 24;         // candidates solved before taking the nearest
  size_t maxStates = 100'000;
  std::string source = "generated.json";
  // Take only boards that a wrong move can lose (some dead state is reachable).
  bool requireTrap = false;
  // Take only boards with at most this many dead states the game's defeat test misses (among the
  // sampled states when the board is too big to explore); negative: no limit.
  int maxSilentDead = -1;
  // The last word on a board with its recorded solution (playing it in the game, say); asked only
  // of a board about to become the best so far. Empty: every board passes.
  std::function<bool(const puzzle::LevelData&)> accept;
};

struct GeneratedLevel {
  puzzle::LevelData level;  // with its recorded solution
  Difficulty difficulty;
  int attempts = 0;
};

// Nothing when no solvable candidate turned up within the attempts.
std::optional<GeneratedLevel> GenerateLevel(const GeneratorOptions& options);

// The hard variant of a level: the same board with empty holes taken away, one at a time, as long
// as it stays solvable and gets harder, up to `maxRemoved`. Nothing when no removal makes it
// harder by at least `minGain` score.
// `accept`, when given, has the last word on the variant.
std::optional<GeneratedLevel> HardVariant(const puzzle::LevelData& level, const std::string& source, int maxRemoved = 3,
                                          double minGain = 1.5, size_t maxStates = 100'000,
                                          const std::function<bool(const puzzle::LevelData&)>& accept = {});

}  // namespace tools
