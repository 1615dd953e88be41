// A lock over a hole: hides the hole's screw and blocks taps until its key arrives.
#pragma once
#include "services/pool_game_unit.h"

namespace boltfall {

class Lock : public GameUnit {};

}  // namespace boltfall
