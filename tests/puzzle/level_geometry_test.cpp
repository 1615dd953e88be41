/*
 * Checks the plate geometry on small hand-made shapes, with no physics world involved.
 * PlateOutline and PlateHoles give a plate in its own coordinates with the scale applied, and a
 * Pose, either the initial one or the one at rest on a pivot, carries those into the world. The
 * remaining tests cover how a plate lies over a board hole, which polygons are refused, and the
 * splitting of outlines into convex pieces.
 */
#include "puzzle/level_geometry.h"

#include "puzzle/level_data.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using puzzle::Polygon;

// The length runs from tip to tip, round ends included, and the bar is 0.64 wide. The scale stays
// at its default.
puzzle::PlateData Bar(float length, rt::Vec2 position, float rotation, std::vector<rt::Vec2> holes) {
  puzzle::PlateData p;
  p.shape.kind = puzzle::ShapeKind::Capsule;
  p.shape.length = length;
  p.shape.radius = 0.32f;
  p.position = position;
  p.rotation = rotation;
  p.holes = std::move(holes);
  return p;
}

struct HangCase {
  float startRotation;
  rt::Vec2 anchor;  // in plate coordinates
  rt::Vec2 pivot;
};

class RestPoseTable : public testing::TestWithParam<HangCase> {};

// RestPose is not given the start rotation, so the result must hold whatever that was.
TEST_P(RestPoseTable, CentreOfMassHangsStraightBelowThePivot) {
  const HangCase& c = GetParam();
  Polygon outline = puzzle::PlateOutline(Bar(3, {0, 0}, c.startRotation, {}));
  puzzle::Pose rest = puzzle::RestPose(outline, c.anchor, c.pivot);
  rt::Vec2 anchorWorld = puzzle::ToWorld(rest, c.anchor);
  rt::Vec2 centre = puzzle::ToWorld(rest, puzzle::Centroid(outline));
  EXPECT_NEAR(anchorWorld.x, c.pivot.x, 1e-4);
  EXPECT_NEAR(anchorWorld.y, c.pivot.y, 1e-4);
  EXPECT_NEAR(centre.x, c.pivot.x, 1e-4);
  // The bar is symmetric, so its centroid is its origin and the anchor's length is the distance
  // between the two. Anchor (1.2, 0) on pivot (1, 2) puts the centre at (1, 0.8).
  EXPECT_NEAR(centre.y, c.pivot.y - c.anchor.Length(), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Hang, RestPoseTable,
                         testing::Values(HangCase{0, {1.2f, 0}, {1, 2}}, HangCase{0, {-1.2f, 0}, {-1, 0.5f}},
                                         HangCase{37, {0.8f, 0.1f}, {0, 0}}, HangCase{-90, {-1, 0}, {2, -1}}));

TEST(PlateGeometry, ScaleStretchesShapeAndHolePositions) {
  puzzle::PlateData p = Bar(2, {0, 0}, 0, {{0.5f, 0}});
  p.scale = {2, 0.5f};
  puzzle::Extent e = puzzle::ExtentOf(puzzle::PlateOutline(p), puzzle::InitialPose(p));
  // The length 2 is doubled to 4, the width 0.64 halved to 0.32, and the hole moves from x 0.5 to
  // 1.
  EXPECT_NEAR(e.maxX - e.minX, 4, 1e-3);
  EXPECT_NEAR(e.maxY - e.minY, 0.32, 1e-3);
  EXPECT_EQ(puzzle::PlateHoles(p)[0], rt::Vec2(1, 0));
}

TEST(PlateGeometry, CoverageOfAHole) {
  puzzle::PlateData p = Bar(3, {0, 0}, 0, {{1, 0}});
  Polygon outline = puzzle::PlateOutline(p);
  auto holes = puzzle::PlateHoles(p);
  puzzle::Pose pose = puzzle::InitialPose(p);
  // The plate lies unturned at the origin, so these points are plate coordinates too.
  EXPECT_EQ(puzzle::CoverageOf(outline, holes, pose, {1, 0}).coverage, puzzle::Coverage::Aligned);
  EXPECT_EQ(puzzle::CoverageOf(outline, holes, pose, {0, 0}).coverage, puzzle::Coverage::Blocking);
  EXPECT_EQ(puzzle::CoverageOf(outline, holes, pose, {0, 1}).coverage, puzzle::Coverage::Free);
  // A hole just beyond the edge still meets the 0.05 m probe: covered, and too close to call.
  puzzle::HoleCoverage edge = puzzle::CoverageOf(outline, holes, pose, {0, 0.35f});
  // The gap to the edge is 0.35 - 0.32 = 0.03 m, less than the probe's 0.05.
  EXPECT_EQ(edge.coverage, puzzle::Coverage::Blocking);
  EXPECT_TRUE(edge.ambiguous);
  EXPECT_FALSE(puzzle::CoverageOf(outline, holes, pose, {0, 0}).ambiguous);
}

TEST(PlateGeometry, PolygonFaults) {
  EXPECT_EQ(puzzle::PolygonFault({{0, 0}, {2, 0}, {2, 1}, {0, 1}}), "");
  EXPECT_NE(puzzle::PolygonFault({{0, 0}, {2, 0}}), "");
  // The first and third edges cross at (1, 0.5).
  EXPECT_NE(puzzle::PolygonFault({{0, 0}, {2, 1}, {2, 0}, {0, 1}}).find("cross"), std::string::npos);
  EXPECT_NE(puzzle::PolygonFault({{0, 0}, {1, 0}, {2, 0}, {1, 1}}).find("straight line"), std::string::npos);
  EXPECT_NE(puzzle::PolygonFault({{0, 0}, {0, 0}, {1, 0}, {1, 1}}).find("coincide"), std::string::npos);
}

TEST(PlateGeometry, ConvexPiecesCoverAConcavePolygonExactly) {
  // An elbow (concave), given clockwise, and a many-sided convex outline.
  std::vector<Polygon> shapes{{{-0.4f, -0.4f}, {-0.4f, 2}, {0.4f, 2}, {0.4f, 0.4f}, {2, 0.4f}, {2, -0.4f}},
                              puzzle::PlateOutline(Bar(3, {0, 0}, 0, {}))};
  for (const Polygon& shape : shapes) {
    auto pieces = puzzle::ConvexPieces(shape, 8);
    double area = 0;
    for (const Polygon& piece : pieces) {
      ASSERT_GE(piece.size(), 3u);
      EXPECT_LE(piece.size(), 8u);
      EXPECT_EQ(puzzle::PolygonFault(piece), "");
      for (size_t i = 0; i < piece.size(); ++i) {
        rt::Vec2 a = piece[i], b = piece[(i + 1) % piece.size()], c = piece[(i + 2) % piece.size()];
        // A positive cross product of successive edges is a left turn; it is required at every
        // corner.
        EXPECT_GT((b - a).x * (c - b).y - (b - a).y * (c - b).x, 0) << "piece is not convex and counter-clockwise";
      }
      area += puzzle::SignedArea(piece);
    }
    // The elbow runs clockwise, so its signed area is -3.2 and the sign is dropped. A piece lost
    // or counted twice would change the sum.
    EXPECT_NEAR(area, std::fabs(puzzle::SignedArea(shape)), 1e-4);
  }
}

}  // namespace
