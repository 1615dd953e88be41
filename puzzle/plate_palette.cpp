#include "puzzle/plate_palette.h"

#include <cmath>

namespace puzzle {

namespace {

// Hues far apart. Colours that a colour-blind eye sees alike (red and brown, blue and purple,
// orange and yellow, teal and grey, green and teal...) carry marks of different kinds: lines,
// spots, tiles or none.
constexpr PlateColour kPalette[] = {
    {0xE85D5D, PlateMark::Stripes}, {0xF2A541, PlateMark::Grid},     {0x4DA3E8, PlateMark::Dots},
    {0x5CC98B, PlateMark::Checks},  {0xA77BDB, PlateMark::Chevrons}, {0xF27EB3, PlateMark::Rings},
    {0x3FC1C9, PlateMark::Waves},   {0xF5D04E, PlateMark::Diamonds}, {0x8D6E63, PlateMark::Crosses},
    {0xB0BEC5, PlateMark::Plain},
};

int Byte(float channel) { return int(std::lround(channel * 255)); }

}  // namespace

std::span<const PlateColour> PlatePalette() { return kPalette; }

const PlateColour* FindPlateColour(rt::Color colour) {
  const unsigned rgb = unsigned(Byte(colour.r) << 16 | Byte(colour.g) << 8 | Byte(colour.b));
  for (const PlateColour& entry : kPalette)
    if (entry.rgb == rgb) return &entry;
  return nullptr;
}

PlateMark PlateMarkOf(rt::Color colour) {
  const PlateColour* entry = FindPlateColour(colour);
  return entry ? entry->mark : PlateMark::Plain;
}

}  // namespace puzzle
