/*
 * Runs every board shape against every hole lattice and checks the geometry that comes out:
 * outlines within the panel, holes clear of the edge and of each other, and a fixed point order. A
 * second case checks that the mirrored lattice is symmetric and repeats for equal seeds.
 */
#include "tools/lib/board_layout.h"

#include "puzzle/level_geometry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using tools::BoardShape;
using tools::HoleLattice;

TEST(BoardLayout, EveryShapeIsASimpleOutlineOnThePanelAndEveryLatticeFitsInIt) {
  std::set<std::string> looks;
  for (int s = 0; s < tools::kBoardShapes; ++s) {
    const BoardShape shape = BoardShape(s);
    const puzzle::BoardData board = tools::MakeBoard(shape);
    const std::string name = tools::BoardShapeName(shape);
    if (shape == BoardShape::Rounded) {
      EXPECT_TRUE(board.outline.empty()) << name;
    } else {
      EXPECT_EQ(puzzle::PolygonFault(board.outline), "") << name;
      EXPECT_LE(board.outline.size(), size_t(puzzle::kMaxOutlinePoints)) << name;
      for (rt::Vec2 p : board.outline) {
        EXPECT_LE(std::fabs(p.x), board.width / 2 + 1e-4f) << name;
        EXPECT_LE(std::fabs(p.y), board.height / 2 + 1e-4f) << name;
      }
    }
    // Outlines are told apart by area printed to six decimals, so two different shapes with equal
    // areas would count as one and fail the size check below.
    looks.insert(std::to_string(puzzle::SignedArea(puzzle::BoardOutline(board))));
    for (int l = 0; l < tools::kHoleLattices; ++l) {
      // A fresh generator for each lattice keeps its points independent of the lattices tried
      // before it.
      puzzle::Rng rng(7);
      const std::vector<rt::Vec2> points = tools::LatticePoints(board, HoleLattice(l), rng);
      const std::string at = name + " " + tools::HoleLatticeName(HoleLattice(l));
      EXPECT_GE(points.size(), 12u) << at;
      for (size_t i = 0; i < points.size(); ++i) {
        // Distance is negative inside the board, so -0.5 or less puts the point at least 0.5 from
        // the edge.
        EXPECT_LE(puzzle::BoardDistance(board, points[i]), -0.5f) << at << " point " << i;
        for (size_t j = 0; j < i; ++j) EXPECT_GE(rt::Vec2::Distance(points[i], points[j]), 0.7f - 1e-4f) << at;
        if (i > 0) {
          // Points run from high y to low, and by rising x within a row: (-1, 2), (1, 2), (-1, 1).
          EXPECT_TRUE(points[i - 1].y > points[i].y || (points[i - 1].y == points[i].y && points[i - 1].x < points[i].x)) << at;
        }
      }
    }
  }
  EXPECT_EQ(looks.size(), size_t(tools::kBoardShapes)) << "each shape has its own outline";
}

TEST(BoardLayout, MirroredLatticeIsSymmetricAndFollowsTheSeed) {
  const puzzle::BoardData board = tools::MakeBoard(BoardShape::Rounded);
  // Equal seeds need separate generators, because drawing from one advances it.
  puzzle::Rng a(3), b(3), c(4);
  const auto first = tools::LatticePoints(board, HoleLattice::Mirrored, a);
  EXPECT_EQ(first, tools::LatticePoints(board, HoleLattice::Mirrored, b));
  EXPECT_NE(first, tools::LatticePoints(board, HoleLattice::Mirrored, c));
  // The match is exact, without tolerance. A point at x = 0 is its own mirror image.
  for (rt::Vec2 p : first)
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [&](rt::Vec2 q) { return q.x == -p.x && q.y == p.y; }))
        << p.x << ", " << p.y << " has no mirror image";
}

}  // namespace
