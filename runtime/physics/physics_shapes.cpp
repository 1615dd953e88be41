/*
 * Checks polygon outlines and splits them into convex pieces small enough for a collider.
 * ValidateSimplePolygon rejects bad outlines and returns a counter-clockwise one without collinear
 * corners, which is the form DecomposeConvex relies on. That function cuts off triangles and then
 * merges neighbours back together. The sign of Cross underlies the turn, crossing and containment
 * tests.
 */
#include "runtime/physics/physics_shapes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace rt {

namespace {

// Corners closer than this are the same corner, metres.
constexpr float kSameCornerDistance = 1e-5f;
// Sine of the angle under which three corners count as one straight line.
constexpr float kCollinearSine = 1e-5f;
// A polygon with less area than this has none, square metres.
constexpr double kMinPolygonArea = 1e-8;

// Twice the signed area of triangle o, a, b, positive for a counter-clockwise turn: (0,0), (1,0),
// (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool Collinear(Vec2 o, Vec2 a, Vec2 b) {
  // Multiplying by both lengths makes the limit an angle, independent of the polygon's size. A
  // spike that folds back on itself also counts as collinear.
  return std::fabs(Cross(o, a, b)) <= kCollinearSine * (a - o).Length() * (b - o).Length();
}

double SignedArea(const std::vector<Vec2>& p) {
  double sum = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[i], b = p[(i + 1) % p.size()];
    // Products are taken in double because, far from the origin, large terms cancel to leave a
    // small area. A counter-clockwise unit square sums to 2, halved to 1.
    sum += double(a.x) * b.y - double(b.x) * a.y;
  }
  return sum / 2;
}

int Orientation(Vec2 a, Vec2 b, Vec2 c) {
  float v = Cross(a, b, c);
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Checks only the bounding box of ab, so it is right only for a p already known to lie on the
// line, as SegmentsMeet makes sure.
bool OnSegment(Vec2 a, Vec2 b, Vec2 p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

// True when the closed segments ab and cd share a point.
bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  int o1 = Orientation(a, b, c), o2 = Orientation(a, b, d), o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
  if (o1 != o2 && o3 != o4) return true;
  return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) || (o3 == 0 && OnSegment(c, d, a)) ||
         (o4 == 0 && OnSegment(c, d, b));
}

// Needs a counter-clockwise triangle. Points on the border count as inside, so a corner touching a
// candidate ear blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) { return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0; }

std::vector<Vec2> WithoutCollinear(std::vector<Vec2> p) {
  bool changed = true;
  while (changed && p.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < p.size(); ++i) {
      size_t prev = (i + p.size() - 1) % p.size(), next = (i + 1) % p.size();
      if (Collinear(p[i], p[prev], p[next])) {
        p.erase(p.begin() + long(i));
        changed = true;
        // Removing a corner gives its neighbours new neighbours, so the scan starts again from the
        // first corner.
        break;
      }
    }
  }
  return p;
}

[[noreturn]] void Reject(const char* what, const std::string& why) {
  throw std::invalid_argument(std::string(what) + ": " + why);
}

bool IsConvex(const std::vector<Vec2>& p) {
  for (size_t i = 0; i < p.size(); ++i)
    if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0) return false;
  return true;
}

// Joins two counter-clockwise polygons along their shared edge, or returns nothing.
std::vector<Vec2> MergeAlongSharedEdge(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    Vec2 p = a[i], q = a[(i + 1) % a.size()];
    for (size_t j = 0; j < b.size(); ++j) {
      // Both polygons run counter-clockwise, so a shared edge appears in opposite directions.
      // Exact equality works because pieces hold copies of the same corners.
      if (!(b[j] == q && b[(j + 1) % b.size()] == p)) continue;
      std::vector<Vec2> merged;
      for (size_t k = 0; k < a.size(); ++k) merged.push_back(a[(i + 1 + k) % a.size()]);  // q .. p
      // Skips b's two shared corners, already taken from a: two triangles join into 3 + 1 = 4
      // corners.
      for (size_t k = 2; k < b.size(); ++k) merged.push_back(b[(j + k) % b.size()]);      // after p .. before q
      return merged;
    }
  }
  return {};
}

}  // namespace

ColliderPiece ColliderPiece::Circle(Vec2 center, float radius) {
  ColliderPiece p;
  p.kind = Kind::Circle;
  p.center = center;
  p.radius = radius;
  return p;
}

ColliderPiece ColliderPiece::Polygon(const std::vector<Vec2>& corners) {
  if (corners.size() < 3 || corners.size() > size_t(kMaxPieceVertices))
    throw std::logic_error("ColliderPiece: a convex piece has 3 to 8 corners, got " + std::to_string(corners.size()));
  ColliderPiece p;
  p.kind = Kind::Polygon;
  p.count = int(corners.size());
  std::copy(corners.begin(), corners.end(), p.vertices.begin());
  return p;
}

bool ColliderPiece::operator==(const ColliderPiece& o) const {
  if (kind != o.kind) return false;
  if (kind == Kind::Circle) return center == o.center && radius == o.radius;
  // Slots past count are not part of the piece and are left out of the comparison.
  return count == o.count && std::equal(vertices.begin(), vertices.begin() + count, o.vertices.begin());
}

PieceFrame PieceFrame::FromMatrix(const Affine2& m) {
  PieceFrame f;
  float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
  if (m.a * m.d - m.b * m.c < 0) sy = -sy;  // a mirror flips one axis
  f.scale = {sx, sy};
  // The x scale stays non-negative, so a flip of x comes out as a half turn with negative y scale:
  // a = -1, d = 1 gives scale (1, -1) and 180 degrees. A zero x axis has no direction, hence angle
  // 0.
  f.rotation = sx != 0 ? std::atan2(m.b, m.a) / kDegToRad : 0.f;
  f.translation = {m.tx, m.ty};
  return f;
}

std::vector<Vec2> ValidateSimplePolygon(const std::vector<Vec2>& path, const char* what) {
  const size_t n = path.size();
  if (n < 3) Reject(what, "a polygon needs at least 3 corners, got " + std::to_string(n));
  for (size_t i = 0; i < n; ++i)
    if (!std::isfinite(path[i].x) || !std::isfinite(path[i].y)) Reject(what, "corner " + std::to_string(i) + " is not finite");
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (Vec2::Distance(path[i], path[j]) < kSameCornerDistance)
        Reject(what, "corners " + std::to_string(i) + " and " + std::to_string(j) + " coincide");
  // Runs before the area and crossing checks, so edge numbers in the crossing message count the
  // reduced outline, not the caller's.
  std::vector<Vec2> p = WithoutCollinear(path);
  if (p.size() < 3 || std::fabs(SignedArea(p)) < kMinPolygonArea) Reject(what, "the polygon has no area");
  const size_t m = p.size();
  for (size_t i = 0; i < m; ++i)
    for (size_t j = i + 2; j < m; ++j) {
      if (i == 0 && j == m - 1) continue;  // neighbours through the closing edge
      // Index i + 1 needs no wrap because j is at least i + 2 and below m; only j's edge can be
      // the closing one.
      if (SegmentsMeet(p[i], p[i + 1], p[j], p[(j + 1) % m]))
        Reject(what, "edges " + std::to_string(i) + " and " + std::to_string(j) + " cross");
    }
  // Callers may pass either winding, but DecomposeConvex takes a positive turn to mean a convex
  // corner.
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  return p;
}

// Clips ears, corners whose triangle holds no other corner, until three corners remain. An L shape
// with 6 corners gives 3 ears plus the rest, 4 triangles, before merging.
std::vector<std::vector<Vec2>> DecomposeConvex(const std::vector<Vec2>& polygon) {
  std::vector<std::vector<Vec2>> pieces;
  std::vector<Vec2> rest = polygon;
  while (rest.size() > 3) {
    const size_t m = rest.size();
    bool clipped = false;
    for (size_t i = 0; i < m && !clipped; ++i) {
      Vec2 a = rest[(i + m - 1) % m], b = rest[i], c = rest[(i + 1) % m];
      if (Cross(a, b, c) <= 0) continue;  // reflex corner: no ear
      bool empty = true;
      for (size_t k = 0; k < m && empty; ++k)
        if (k != i && k != (i + m - 1) % m && k != (i + 1) % m && InTriangle(rest[k], a, b, c)) empty = false;
      if (!empty) continue;
      pieces.push_back({a, b, c});
      rest.erase(rest.begin() + long(i));
      clipped = true;
    }
    // Without an ear the outline would not shrink and the loop would not end.
    if (!clipped) throw std::invalid_argument("DecomposeConvex: the polygon touches itself and cannot be split");
  }
  pieces.push_back(rest);

  // Merge neighbours across shared edges while the result stays convex and small enough.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i)
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        std::vector<Vec2> joined = MergeAlongSharedEdge(pieces[i], pieces[j]);
        if (joined.empty() || !IsConvex(joined)) continue;
        // Merging can leave corners in the middle of a straight side; dropping them before the
        // count lets more pieces fit the limit.
        joined = WithoutCollinear(std::move(joined));
        if (joined.size() > size_t(kMaxPieceVertices)) continue;
        pieces[i] = std::move(joined);
        // Erasing shifts the later indices, so the flag ends both loops and the search starts over
        // until no pair can be joined.
        pieces.erase(pieces.begin() + long(j));
        merged = true;
      }
  }
  return pieces;
}

}  // namespace rt
