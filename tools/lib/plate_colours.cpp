/*
 * Gives plates that touch different colours. ColourPlates first builds a table of touching pairs
 * from the starting poses, then goes through the plates in order, settling each against the
 * neighbours already done, so earlier plates have first choice. Contact is judged by sampling
 * outline points of one plate and measuring their distance to the other, both ways round.
 */
#include "tools/lib/plate_colours.h"

#include "puzzle/level_geometry.h"
#include "puzzle/plate_palette.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace tools {

using namespace puzzle;

namespace {

constexpr float kSampleStep = 0.05f;  // metres between the outline points tested

// Points along a plate's outline at the start, in world coordinates.
std::vector<rt::Vec2> OutlinePoints(const PlateData& plate) {
  const Polygon outline = PlateOutline(plate);
  const Pose pose = InitialPose(plate);
  std::vector<rt::Vec2> out;
  for (size_t i = 0; i < outline.size(); ++i) {
    rt::Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    // An edge of 0.12 gets 3 steps, 0.04 apart. The end point is left to the next edge, and the
    // minimum of one step keeps the start of a zero-length edge.
    int steps = std::max(1, int(std::ceil(rt::Vec2::Distance(a, b) / kSampleStep)));
    for (int k = 0; k < steps; ++k) out.push_back(ToWorld(pose, a + (b - a) * (float(k) / float(steps))));
  }
  return out;
}

bool Near(const PlateData& plate, const std::vector<rt::Vec2>& points) {
  const Polygon outline = PlateOutline(plate);
  const Pose pose = InitialPose(plate);
  return std::any_of(points.begin(), points.end(),
                     [&](rt::Vec2 p) { return SignedDistance(outline, ToLocal(pose, p)) < kTouchGap; });
}

// Packs to 0xRRGGBB: 1, 0.5, 0 becomes 0xFF8000. Channels must lie in 0 to 1, or they spill into
// their neighbours' bits.
unsigned Rgb(rt::Color c) {
  return unsigned(std::lround(c.r * 255)) << 16 | unsigned(std::lround(c.g * 255)) << 8 | unsigned(std::lround(c.b * 255));
}

}  // namespace

bool PlatesTouch(const PlateData& a, const PlateData& b) {
  // Edges crossing without a corner inside either show as outline points inside the other.
  return Near(b, OutlinePoints(a)) || Near(a, OutlinePoints(b));
}

void ColourPlates(LevelData& level) {
  const size_t n = level.plates.size();
  std::vector<std::vector<size_t>> touching(n);
  for (size_t a = 0; a < n; ++a)
    for (size_t b = a + 1; b < n; ++b)
      if (PlatesTouch(level.plates[a], level.plates[b])) touching[a].push_back(b), touching[b].push_back(a);
  const auto palette = PlatePalette();
  std::vector<unsigned> chosen(n, 0);
  // Tells a settled plate from the zeros chosen starts with, which would otherwise read as black.
  std::vector<char> done(n, 0);
  for (size_t p = 0; p < n; ++p) {
    auto taken = [&](unsigned rgb) {
      return std::any_of(touching[p].begin(), touching[p].end(), [&](size_t q) { return done[q] && chosen[q] == rgb; });
    };
    auto usedElsewhere = [&](unsigned rgb) {
      for (size_t q = 0; q < n; ++q)
        if (done[q] && chosen[q] == rgb) return true;
      return false;
    };
    const unsigned own = Rgb(level.plates[p].color);
    unsigned pick = 0;
    bool found = false;
    if (FindPlateColour(level.plates[p].color) && !taken(own)) pick = own, found = true;
    // Else a colour the board does not show yet, else any the neighbours leave free.
    for (int pass = 0; pass < 2 && !found; ++pass)
      for (const PlateColour& c : palette)
        if (!taken(c.rgb) && (pass == 1 || !usedElsewhere(c.rgb))) {
          pick = c.rgb, found = true;
          break;
        }
    // Plates before this one have already been recoloured in the level when this throws.
    if (!found) throw std::runtime_error(level.source + ": plate " + std::to_string(p) + " touches a plate of every colour");
    chosen[p] = pick;
    done[p] = 1;
    level.plates[p].color = rt::Color::Rgb(pick);
  }
}

}  // namespace tools
