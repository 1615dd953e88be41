// Collision geometry as plain data: the convex pieces a collider is made of, and the checks and
// decomposition that turn any simple polygon into pieces the physics engine accepts.
#pragma once
#include <array>
#include <vector>

#include "runtime/core/math.h"

namespace rt {

// At most this many vertices per convex piece (the engine's polygon limit).
constexpr int kMaxPieceVertices = 8;

// One convex piece of a collider: a circle or a convex polygon, in metres.
struct ColliderPiece {
  enum class Kind { Circle, Polygon };
  Kind kind = Kind::Circle;
  Vec2 center;                                  // circle centre
  float radius = 0;                             // circle radius, metres
  std::array<Vec2, kMaxPieceVertices> vertices{};  // polygon corners, counter-clockwise
  int count = 0;                                // polygon corner count, 3..8

  static ColliderPiece Circle(Vec2 center, float radius);
  static ColliderPiece Polygon(const std::vector<Vec2>& corners);
  bool operator==(const ColliderPiece& o) const;
};

// Scale and placement of a collider's own space inside its body: p_body = pose(scale * p_local).
struct PieceFrame {
  Vec2 scale{1, 1};
  float rotation = 0;  // degrees, counter-clockwise
  Vec2 translation;
  Vec2 Apply(Vec2 scaledLocal) const { return scaledLocal.Rotated(rotation) + translation; }
  // Splits a 2D affine matrix without skew into scale, rotation and translation.
  static PieceFrame FromMatrix(const Affine2& m);
};

// Checks a polygon given as a closed path of corners (either winding) and throws
// std::invalid_argument naming the fault: fewer than three corners, a non-finite or repeated
// corner, no area, or crossing edges. Returns the path counter-clockwise without collinear corners.
std::vector<Vec2> ValidateSimplePolygon(const std::vector<Vec2>& path, const char* what);

// Splits a valid counter-clockwise simple polygon (as returned above) into convex pieces of at
// most kMaxPieceVertices corners: ear clipping, then merging neighbours while they stay convex.
std::vector<std::vector<Vec2>> DecomposeConvex(const std::vector<Vec2>& polygon);

}  // namespace rt
