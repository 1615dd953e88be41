// The colours plates come in, each with a mark of its own drawn over the plate, so plates stay
// apart for players who cannot tell the hues apart.
#pragma once
#include <cstddef>
#include <span>

#include "runtime/core/math.h"

namespace puzzle {

enum class PlateMark { Plain, Stripes, Dots, Grid, Rings, Chevrons, Waves, Checks, Diamonds, Crosses };

struct PlateColour {
  unsigned rgb;  // 0xRRGGBB
  PlateMark mark;
};

std::span<const PlateColour> PlatePalette();
// The palette entry of a colour (to the nearest 1/255), or nothing for a colour off the palette.
const PlateColour* FindPlateColour(rt::Color colour);
// The mark to draw on a plate of this colour: Plain for a colour off the palette.
PlateMark PlateMarkOf(rt::Color colour);

}  // namespace puzzle
