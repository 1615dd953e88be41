// Holes that a plate's pose meets within kGeometryMargin of the cover/enter rule's thresholds make
// the moves into them fragile: the rules model leaves them out of every sure way to win, so a
// board that only they could win reads as dead while the board outlook still finds a way, and the
// game never declares it. Nudging such holes a few centimetres clear of the band, the way the model
// already decides them, turns those moves into sure ones without changing what any move does.
#pragma once
#include "puzzle/level_data.h"
#include "tools/lib/difficulty.h"

#include <functional>
#include <vector>

namespace tools {

// One plate pose (0 the starting one, 1 + k hanging on the plate's k-th link) meeting one hole
// within the margin of a threshold.
struct FragilePair {
  int plate = 0;
  int pose = 0;
  int hole = 0;
  bool operator==(const FragilePair&) const = default;
};
std::vector<FragilePair> FragilePairs(const puzzle::LevelData& level);

// Plate poses hanging on one link (pose 1 + k) in which the plate hole of another of its links lies
// over that link's hole but off its screw point: a screw put there holds the plate again in a pose
// physics need not keep, so the rules model leaves that move to physics.
std::vector<FragilePair> UnseatedReholds(const puzzle::LevelData& level);

// What the rules model makes of the level's geometry: its links, and for every plate pose which
// holes it covers and shows a plate hole over, and which key areas its fall meets. Two levels with
// the same outcome play as the same state machine.
std::vector<int> RuleOutcome(const puzzle::LevelData& level);

// Moves holes (a screw's hole together with the plate holes it stands in) by at most `reach`
// metres, in steps of 0.01 m, so fewer pairs are fragile. Every step keeps the rule outcome, adds
// no fragile pair and passes the loader and the geometric checks. Returns the fragile pairs left.
size_t ClearFragileHoles(puzzle::LevelData& level, float reach = 0.06f);

// Silent dead states rest on such moves where the nudge above cannot clear them without changing
// what a move does. This moves the holes of fragile pairs and unseated re-holds (and the screws
// their poses hang on) further, up to `reach`, one hole at a time, nearest places first: a place
// is taken when it clears some of those pairs, adds none, passes the loader and the geometric
// checks, measures (with `measure`) fewer silent dead states and `keeps` accepts the level, as
// moving a hole across a threshold changes some moves. Up to `tries` places are measured per hole.
struct SilentClearing {
  size_t silentBefore = 0, silentAfter = 0;
  int holesMoved = 0;
};
using LevelKeeper = std::function<bool(const puzzle::LevelData& moved, const Difficulty& measured)>;
SilentClearing ClearSilentHoles(puzzle::LevelData& level, const DifficultyLimits& measure, const LevelKeeper& keeps,
                                float reach = 0.3f, int tries = 40);

}  // namespace tools
