// The parking motif: a base plate held by three screws under a plate that shares one of them. The
// shared screw must come out to drop the top plate while the base still hangs on its other two,
// and hanging on either of those the base covers both empty holes; only a screw put back into the
// shared hole lets the base hang on it and fall. With exactly two empty holes on the whole board
// no order of moves gets round it, so every solution parks a screw there.
#pragma once
#include "puzzle/level_data.h"
#include "puzzle/rng.h"
#include "tools/lib/plate_shapes.h"

#include <optional>
#include <vector>

namespace tools {

// Empty holes that can take a screw while the motif's base plate is there: the board's free
// holes; any other empty hole lies under the base in all its poses.
constexpr int kParkingMotifFreeHoles = 2;

// Two discs over lattice points, the base first: its two inner screws near its centre, so hanging
// on either it barely moves, and the shared screw near its rim, so hanging there it swings clear;
// the top disc has its own screw near its centre and the shared one near its rim.
std::optional<std::vector<PlateCandidate>> DrawParkingMotif(const puzzle::BoardData& board, const std::vector<rt::Vec2>& points,
                                                              puzzle::Rng& rng);

// Lattice points the plate covers in its starting pose and hanging on each of its holes, never
// over a plate hole and clear of every threshold: an empty hole there cannot take a screw until
// the plate has fallen.
std::vector<int> PointsCoveredInEveryPose(const puzzle::PlateData& plate, const std::vector<rt::Vec2>& points);

// Whether the motif's plates (the base first) on a board of their own, with screws and empty
// holes at the given points, can be won and need a parking move in every shortest solution.
bool MotifNeedsParking(const puzzle::BoardData& board, const std::vector<puzzle::PlateData>& plates,
                       const std::vector<rt::Vec2>& screws, const std::vector<rt::Vec2>& empty);

}  // namespace tools
