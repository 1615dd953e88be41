// Board shapes and hole lattices for generated levels: an outline within the 5.4 x 7.2 m panel and
// the points inside it where holes may go (square grid, staggered rows, rings, or a mirrored
// hand-placed look). Deterministic from the random source.
#pragma once
#include "puzzle/level_data.h"
#include "puzzle/rng.h"

#include <vector>

namespace tools {

enum class BoardShape { Rounded, Hexagon, Cross, Arch, Notched, Oval, Diamond, Tee, Octagon, Horseshoe };
constexpr int kBoardShapes = 10;
enum class HoleLattice { Square, Staggered, Radial, Mirrored };
constexpr int kHoleLattices = 4;

const char* BoardShapeName(BoardShape shape);
const char* HoleLatticeName(HoleLattice lattice);

// The board panel with its outline (none for the plain rounded rectangle), `scale` times the
// 5.4 x 7.2 m panel (bigger boards hold more plates; the game fits any board to the screen).
puzzle::BoardData MakeBoard(BoardShape shape, float scale = 1);
// Points where holes may go: inside the board, far enough from its edge for a plate around a
// screw there, at least 0.7 m apart; top to bottom, left to right.
std::vector<rt::Vec2> LatticePoints(const puzzle::BoardData& board, HoleLattice lattice, puzzle::Rng& rng);

}  // namespace tools
