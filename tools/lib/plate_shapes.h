// Plates the generator cuts over lattice points: capsules, hanging bars, rounded rectangles,
// circles, triangles and elbows, each with plate holes at the points that hold its screws.
// Random draws from a seeded Rng, so boards stay deterministic.
#pragma once
#include "puzzle/level_data.h"
#include "puzzle/rng.h"

#include <cmath>
#include <optional>
#include <vector>

namespace tools {

struct PlateCandidate {
  puzzle::PlateData plate;
  std::vector<int> anchors;  // lattice points that hold screws for this plate
};

// Plate coordinates are kept to the millimetre.
inline float Round(float v) { return std::round(v * 1000.f) / 1000.f; }

// Plate hole positions in the plate's own coordinates for lattice points.
void AddHolesAt(puzzle::PlateData& p, const std::vector<rt::Vec2>& points, const std::vector<int>& at);

// A plate of a random kind, anywhere; nothing when the draw did not fit the lattice.
std::optional<PlateCandidate> MakePlate(const std::vector<rt::Vec2>& points, puzzle::Rng& rng);

}  // namespace tools
