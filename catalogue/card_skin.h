// How a skin looks, as parameters the board and shop code turn into sprites and materials with the
// procedural rasteriser: three colours and the kind of pattern drawn with them.
#pragma once
#include <optional>
#include <string>

#include "runtime/core/math.h"

namespace boltfall {

enum class SkinPattern : int {
  // Screw-head marks: the recess or emblem cut into the head (accent colour).
  SLOT,
  CROSS,
  STAR,
  HEX_SOCKET,
  SQUARE_SOCKET,
  TORX,
  FLOWER,
  RING,
  HEART,
  TRIANGLE,
  SPIRAL,
  GEM,
  // Surfaces of plates and boards: a pattern in the accent colour over a base-to-shade gradient.
  PLAIN,
  BRUSHED,
  STRIPES,
  DOTS,
  CHECKER,
  CARBON,
  WOOD,
  MARBLE,
  HEXAGONS,
  DIAMONDS,
  WAVES,
  GRID,
  STARS,
  CONFETTI,
};

// True for the marks a screw head can carry; false for surfaces.
constexpr bool IsHeadMark(SkinPattern p) { return int(p) <= int(SkinPattern::GEM); }

// Lower-case name used in the catalogue file ("hex_socket").
const char* SkinPatternName(SkinPattern p);
std::optional<SkinPattern> SkinPatternFromName(const std::string& name);

struct SkinLook {
  SkinPattern pattern = SkinPattern::PLAIN;
  rt::Color base;    // main colour: head face, plate metal, board top
  rt::Color shade;   // second colour: head rim, plate edge, board bottom (gradient end)
  rt::Color accent;  // colour of the pattern or mark
  bool operator==(const SkinLook&) const = default;
};

}  // namespace boltfall
