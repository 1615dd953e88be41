// The screw skin tables built from the catalogue's screw series: one head, shaft and thread look
// per card, drawn by the procedural rasteriser.
#pragma once
#include "puzzle/screw_skin.h"

namespace boltfall {

class GameConfig;

ScrewTypes MakeScrewTypes(const GameConfig& config);
ScrewSpecicalTypes MakeScrewSpecicalTypes(const GameConfig& config);

}  // namespace boltfall
