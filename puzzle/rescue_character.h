// The trapped character of a rescue level, its cage and chains, and the rescue keys that hang on
// them. The character has three animations: "happy", "happy_loop" and "sad_loop".
#pragma once
#include "puzzle/level_data.h"
#include "runtime/core/game_object.h"

namespace boltfall {

class Level;

// Adds the rescue pieces to a level being built; `draw` when the copy is shown.
void BuildRescue(rt::GameObject& root, Level& level, const puzzle::RescueData& data, bool draw);

}  // namespace boltfall
