/*
 * Checks tools::PlatesTouch on pairs of capsules and tools::ColourPlates on a small level built in
 * code, then holds the level files under data/levels to the same rule: plates that touch differ in
 * colour, and each plate's colour is found in the palette. The colour tests rely on PlatesTouch to
 * say which pairs matter.
 */
#include "tools/lib/plate_colours.h"

#include "puzzle/plate_palette.h"

#include <gtest/gtest.h>

namespace {

using puzzle::LevelList;

// With radius 0.3, two parallel bars meet when their centres are 0.6 apart; the gap cases below
// add a part or a multiple of kTouchGap to that.
puzzle::PlateData Bar(float x, float y, float rotation, float length = 2.4f) {
  puzzle::PlateData p;
  p.shape.kind = puzzle::ShapeKind::Capsule;
  p.shape.length = length;
  p.shape.radius = 0.3f;
  p.position = {x, y};
  p.rotation = rotation;
  return p;
}

struct TouchCase {
  const char* name;
  puzzle::PlateData a, b;
  bool touch;
};

TEST(PlatesTouch, OverlapCrossingAndNearCountGapsDoNot) {
  const TouchCase cases[] = {
      {"overlapping", Bar(0, 0, 0), Bar(1, 0.3f, 0), true},
      // A plus sign: no corner of either lies inside the other.
      {"crossing", Bar(0, 0, 0, 3), Bar(0, 0, 90, 3), true},
      {"just apart", Bar(0, 0, 0), Bar(0, 0.6f + tools::kTouchGap / 2, 0), true},
      {"clear gap", Bar(0, 0, 0), Bar(0, 0.6f + 2 * tools::kTouchGap, 0), false},
      {"far", Bar(-2, 2, 30), Bar(2, -2, -30), false},
  };
  for (const TouchCase& c : cases) {
    EXPECT_EQ(tools::PlatesTouch(c.a, c.b), c.touch) << c.name;
    // Asked in both orders, since the answer must not depend on which plate comes first.
    EXPECT_EQ(tools::PlatesTouch(c.b, c.a), c.touch) << c.name;
  }
}

TEST(ColourPlates, TouchingPlatesGetColoursOfTheirOwnAndTheRestKeepTheirs) {
  puzzle::LevelData level;
  level.source = "colours.json";
  const rt::Color red = rt::Color::Rgb(puzzle::PlatePalette()[0].rgb);
  const rt::Color off = rt::Color::Rgb(0x123456);  // not a palette colour
  // Plates 0, 1 and 2 all touch one another, so they need three colours; 3 and 4 touch nothing.
  level.plates = {Bar(0, 0, 0), Bar(0.5f, 0.2f, 0), Bar(0, 0, 90, 3), Bar(-2, 2.5f, 0), Bar(2, -2.5f, 0)};
  for (auto& p : level.plates) p.color = red;
  // Touching nothing does not excuse plate 4: its colour must still become one of the palette.
  level.plates[4].color = off;
  tools::ColourPlates(level);
  for (size_t a = 0; a < level.plates.size(); ++a) {
    EXPECT_NE(puzzle::FindPlateColour(level.plates[a].color), nullptr) << a;
    for (size_t b = a + 1; b < level.plates.size(); ++b)
      if (tools::PlatesTouch(level.plates[a], level.plates[b])) {
        EXPECT_NE(level.plates[a].color, level.plates[b].color) << a << " " << b;
      }
  }
  EXPECT_EQ(level.plates[0].color, red);
  EXPECT_EQ(level.plates[3].color, red) << "a plate touching none keeps its colour";
}

TEST(ColourPlates, ShippedPlatesThatTouchDifferInColour) {
  const std::string root = std::string(BOLTFALL_SOURCE_DIR) + "/data/levels";
  for (LevelList list : {LevelList::Normal, LevelList::Hard, LevelList::Challenge, LevelList::SuperHard})
    for (const puzzle::LevelData& level : puzzle::LoadLevelList(root, list))
      for (size_t a = 0; a < level.plates.size(); ++a) {
        EXPECT_NE(puzzle::FindPlateColour(level.plates[a].color), nullptr) << level.source << " plate " << a;
        for (size_t b = a + 1; b < level.plates.size(); ++b)
          if (level.plates[a].color == level.plates[b].color) {
            // Testing only pairs of one colour proves the same as checking that touching pairs
            // differ.
            EXPECT_FALSE(tools::PlatesTouch(level.plates[a], level.plates[b])) << level.source << " plates " << a << ", " << b;
          }
      }
}

}  // namespace
