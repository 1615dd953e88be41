/*
 * Checks the polygon helpers behind the colliders using plain data, with no engine running. Paths
 * go through ValidateSimplePolygon, which throws or returns a cleaned counter-clockwise path, and
 * that result feeds DecomposeConvex. The pieces are then judged by two local helpers, one for
 * signed area and one for convexity. A last test checks how a matrix is split into a piece's
 * frame.
 */
#include "runtime/physics/physics_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using rt::Vec2;

// Shoelace sum, positive for a counter-clockwise path and negative for a clockwise one. The modulo
// closes the path, and an empty path gives 0.
double Area(const std::vector<Vec2>& p) {
  double sum = 0;
  for (size_t i = 0; i < p.size(); ++i) sum += double(p[i].x) * p[(i + 1) % p.size()].y - double(p[(i + 1) % p.size()].x) * p[i].y;
  return sum / 2;
}

// The cross product at each corner must be above zero, so a straight corner fails just as a right
// turn does.
bool StrictlyConvexCcw(const std::vector<Vec2>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0) return false;
  }
  return true;
}

struct BadPolygon {
  const char* name;
  std::vector<Vec2> path;
  const char* reason;  // part of the message
};

class RejectsDegeneratePolygon : public testing::TestWithParam<BadPolygon> {};

TEST_P(RejectsDegeneratePolygon, WithAMessageNamingTheFault) {
  const BadPolygon& c = GetParam();
  try {
    // The label given here must come back as the "Plate: " prefix of the message.
    rt::ValidateSimplePolygon(c.path, "Plate");
    FAIL() << c.name << " was accepted";
  } catch (const std::invalid_argument& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("Plate: "), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
}

// Each path should reach its own check. The bow tie has a signed area of -1, so it is not merely
// flat, and its edges cross at (2/3, 2/3). In the last path, corner (2,0) only touches the edge
// from (0,0) to (4,0).
INSTANTIATE_TEST_SUITE_P(
    PhysicsShapes, RejectsDegeneratePolygon,
    testing::Values(BadPolygon{"two corners", {{0, 0}, {1, 0}}, "at least 3 corners"},
                    BadPolygon{"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, "no area"},
                    BadPolygon{"repeated corner", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, "corners 1 and 2 coincide"},
                    BadPolygon{"not finite", {{0, 0}, {NAN, 0}, {0, 1}}, "corner 1 is not finite"},
                    BadPolygon{"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 1}}, "cross"},
                    BadPolygon{"touching itself", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, "cross"}),
    [](const auto& info) {
      std::string n = info.param.name;
      // GoogleTest accepts only letters, digits and underscores in a parameter name.
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// The input's signed area is -4, so +4 afterwards shows the order was reversed and dropping (1,2)
// lost no area.
TEST(PhysicsShapes, ValidationTurnsClockwiseAndDropsStraightCorners) {
  std::vector<Vec2> clockwise{{0, 0}, {0, 2}, {1, 2}, {2, 2}, {2, 0}};  // (1,2) lies on an edge
  std::vector<Vec2> p = rt::ValidateSimplePolygon(clockwise, "Plate");
  EXPECT_EQ(p.size(), 4u);
  EXPECT_GT(Area(p), 0);
  EXPECT_DOUBLE_EQ(Area(p), 4.0);
}

struct Decomposition {
  const char* name;
  std::vector<Vec2> path;
};

std::vector<Vec2> RegularPolygon(int corners, float radius) {
  std::vector<Vec2> p;
  for (int i = 0; i < corners; ++i)
    p.push_back({radius * std::cos(2 * rt::kPi * float(i) / float(corners)), radius * std::sin(2 * rt::kPi * float(i) / float(corners))});
  return p;
}

class SplitsIntoConvexPieces : public testing::TestWithParam<Decomposition> {};

// A gap between pieces lowers the summed area and an overlap raises it. For the L shape the sum
// must be 5 within 0.0005.
TEST_P(SplitsIntoConvexPieces, ThatCoverThePolygonExactly) {
  std::vector<Vec2> polygon = rt::ValidateSimplePolygon(GetParam().path, "Plate");
  auto pieces = rt::DecomposeConvex(polygon);
  double total = 0;
  for (const auto& piece : pieces) {
    EXPECT_GE(piece.size(), 3u);
    EXPECT_LE(piece.size(), size_t(rt::kMaxPieceVertices));
    EXPECT_TRUE(StrictlyConvexCcw(piece));
    total += Area(piece);
  }
  EXPECT_NEAR(total, Area(polygon), 1e-4 * Area(polygon));
}

// The 16-gon is convex already, so only the vertex limit can force a cut. The star's five inner
// corners are all reflex.
INSTANTIATE_TEST_SUITE_P(PhysicsShapes, SplitsIntoConvexPieces,
                         testing::Values(Decomposition{"L_shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
                                         Decomposition{"U_shape", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
                                         Decomposition{"convex_16_gon", RegularPolygon(16, 1.5f)},
                                         Decomposition{"star", [] {
                                                         std::vector<Vec2> p;
                                                         for (int i = 0; i < 10; ++i) {
                                                           float r = i % 2 ? 0.4f : 1.f, a = rt::kPi * float(i) / 5;
                                                           p.push_back({r * std::cos(a), r * std::sin(a)});
                                                         }
                                                         return p;
                                                       }()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsShapes, ConvexPolygonWithinTheLimitStaysOnePiece) {
  auto pieces = rt::DecomposeConvex(rt::ValidateSimplePolygon(RegularPolygon(8, 1), "Plate"));
  EXPECT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].size(), 8u);
}

// The same matrix could also be read as scale (-2, 3) turned by 210 degrees, so the test pins the
// mirror to y. Apply adds only rotation and translation, which is why its point is scaled by hand
// first.
TEST(PhysicsShapes, FrameFromMatrixSplitsScaleRotationAndMirror) {
  rt::PieceFrame f = rt::PieceFrame::FromMatrix(rt::Affine2::Trs({1, 2}, 30, {2, -3}));
  EXPECT_NEAR(f.scale.x, 2, 1e-5);
  EXPECT_NEAR(f.scale.y, -3, 1e-5);
  EXPECT_NEAR(f.rotation, 30, 1e-4);
  Vec2 p = f.Apply({2 * 1.f, -3 * 1.f});
  Vec2 expected = rt::Affine2::Trs({1, 2}, 30, {2, -3}).Apply({1, 1});
  EXPECT_NEAR(p.x, expected.x, 1e-5);
  EXPECT_NEAR(p.y, expected.y, 1e-5);
}

}  // namespace
