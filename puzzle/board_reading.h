// The board of the level in play read back into the rules model's terms: the plates still up in
// the poses physics holds them in, every hole (drilled ones too) with its screw, the locks still
// shut, the keys still waiting, and each plate's links to screw positions, holding or not.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "puzzle/level_data.h"
#include "puzzle/level_geometry.h"
#include "puzzle/rules_model.h"
#include "runtime/core/engine.h"

namespace boltfall {

class Level;

struct BoardReading {
  puzzle::LevelData level;          // holes in the level's order; plates only those still up
  std::vector<int> irons;           // level.plates[i] is the level's irons[irons[i]]
  std::vector<puzzle::Link> links;  // plate indices into level.plates
  puzzle::LinkMask held;            // bit k: links[k]'s screw holds its plate
};

// Empty while the board is in motion (a plate swinging or falling in view, a key in flight), or
// when the level has no data to read its plates from.
std::optional<BoardReading> ReadBoard(const Level& level, const rt::Camera& camera);

}  // namespace boltfall
