/*
 * Looks each palette colour up again by its value and gathers marks and colours in sets, then
 * tries one colour off the palette.
 */
#include "puzzle/plate_palette.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(PlatePalette, EveryColourHasAMarkOfItsOwnAndIsFoundAgain) {
  std::set<puzzle::PlateMark> marks;
  std::set<unsigned> colours;
  for (const puzzle::PlateColour& c : puzzle::PlatePalette()) {
    marks.insert(c.mark);
    colours.insert(c.rgb);
    const puzzle::PlateColour* found = puzzle::FindPlateColour(rt::Color::Rgb(c.rgb));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->rgb, c.rgb);
    EXPECT_EQ(puzzle::PlateMarkOf(rt::Color::Rgb(c.rgb)), c.mark);
  }
  // A set drops repeats: two colours sharing a mark would leave it smaller than the palette.
  EXPECT_EQ(marks.size(), puzzle::PlatePalette().size());
  EXPECT_EQ(colours.size(), puzzle::PlatePalette().size());
  EXPECT_EQ(puzzle::FindPlateColour(rt::Color::Rgb(0x123456)), nullptr);
  EXPECT_EQ(puzzle::PlateMarkOf(rt::Color::Rgb(0x123456)), puzzle::PlateMark::Plain);
}

}  // namespace
