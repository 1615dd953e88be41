/*
 * Cuts one random plate per MakePlate call: a weighted draw picks a maker, which picks lattice
 * points, sizes a shape around them and returns it with the indices of those points as anchors. A
 * maker whose points do not fit returns nothing instead of retrying, so callers must expect empty
 * results. Bare fixes the pose first, because AddHolesAt reads that pose to bring lattice points
 * into plate coordinates. All randomness comes from the one Rng, so adding, dropping or reordering
 * a draw changes what a seed produces.
 */
#include "tools/lib/plate_shapes.h"

#include "puzzle/level_geometry.h"

#include <algorithm>
#include <cmath>

namespace tools {

using namespace puzzle;

namespace {

constexpr float kBarRadiusMin = 0.3f, kBarRadiusMax = 0.36f;  // capsule half thickness, metres
constexpr float kPlatePad = 0.4f;  // plate material beyond an outer screw, metres

PlateData Bare(ShapeKind kind, rt::Vec2 position, float rotation) {
  PlateData p;
  p.shape.kind = kind;
  p.position = {Round(position.x), Round(position.y)};
  p.rotation = Round(rotation);
  return p;
}

}  // namespace

void AddHolesAt(PlateData& p, const std::vector<rt::Vec2>& points, const std::vector<int>& at) {
  for (int g : at) {
    // Measured from the pose already rounded by Bare, so the hole makes up for that rounding and
    // only its own is left.
    rt::Vec2 l = ToLocal(InitialPose(p), points[size_t(g)]);
    p.holes.push_back({Round(l.x), Round(l.y)});
  }
}

namespace {

// Needs at least one point: an empty lattice would ask for the range 0 to -1.
int AnyPoint(const std::vector<rt::Vec2>& points, Rng& rng) { return rng.Int(0, int(points.size()) - 1); }

// A lattice point whose offset from `from` passes the test, or -1.
template <class Test>
int PointWhere(const std::vector<rt::Vec2>& points, Rng& rng, int from, Test test) {
  std::vector<int> fits;
  for (int g = 0; g < int(points.size()); ++g)
    if (g != from && test(points[size_t(g)] - points[size_t(from)])) fits.push_back(g);
  // Nothing is drawn when no point fits, so a failed search leaves the Rng where it was.
  return fits.empty() ? -1 : fits[size_t(rng.Int(0, int(fits.size()) - 1))];
}

std::optional<PlateCandidate> MakeCapsule(const std::vector<rt::Vec2>& points, Rng& rng) {
  int a = AnyPoint(points, rng);
  int c = PointWhere(points, rng, a, [](rt::Vec2 d) { return d.Length() >= 1.4f && d.Length() <= 2.6f; });
  if (c < 0) return std::nullopt;
  rt::Vec2 pa = points[size_t(a)], pc = points[size_t(c)];
  // The bar's own x axis runs from a to c, which puts both holes on its centre line. Rotation is
  // in degrees, hence the division.
  PlateData p = Bare(ShapeKind::Capsule, (pa + pc) / 2, std::atan2(pc.y - pa.y, pc.x - pa.x) / rt::kDegToRad);
  p.shape.radius = Round(rng.Float(kBarRadiusMin, kBarRadiusMax));
  // Points 2 m apart give a length of 2.8, 0.4 beyond each hole.
  p.shape.length = Round(rt::Vec2::Distance(pa, pc) + 2 * kPlatePad);
  AddHolesAt(p, points, {a, c});
  return PlateCandidate{p, {a, c}};
}

std::optional<PlateCandidate> MakeHangingBar(const std::vector<rt::Vec2>& points, Rng& rng) {
  int a = AnyPoint(points, rng);
  float length = rng.Float(1.3f, 2.3f);
  // A length of 2 gives an offset of 0.6: the centre hangs 0.6 below the anchor and the hole sits
  // at x = -0.6, which the turn brings to the top.
  float offset = length / 2 - kPlatePad;
  // Rotated -90 degrees: the plate's +x points down, so its anchor end is on top.
  PlateData p = Bare(ShapeKind::Capsule, points[size_t(a)] - rt::Vec2{0, offset}, -90);
  p.shape.radius = Round(rng.Float(kBarRadiusMin, kBarRadiusMax));
  p.shape.length = Round(length);
  p.holes.push_back({Round(-offset), 0});
  return PlateCandidate{p, {a}};
}

std::optional<PlateCandidate> MakeRect(const std::vector<rt::Vec2>& points, Rng& rng) {
  int a = AnyPoint(points, rng);
  // Level points pass too; the height then comes from the padding alone.
  int c = PointWhere(points, rng, a, [](rt::Vec2 d) { return std::fabs(d.x) >= 0.7f && std::fabs(d.x) <= 2.0f && std::fabs(d.y) <= 1.2f; });
  if (c < 0) return std::nullopt;
  rt::Vec2 pa = points[size_t(a)], pc = points[size_t(c)];
  rt::Vec2 lo{std::min(pa.x, pc.x), std::min(pa.y, pc.y)}, hi{std::max(pa.x, pc.x), std::max(pa.y, pc.y)};
  float pad = rng.Float(0.36f, 0.44f);
  PlateData p = Bare(ShapeKind::RoundedRect, (lo + hi) / 2, 0);
  p.shape.width = Round(hi.x - lo.x + 2 * pad);
  p.shape.height = Round(hi.y - lo.y + 2 * pad);
  // The smallest height is 2 * 0.36 = 0.72, so a corner radius of at most 0.3 stays below half of
  // it.
  p.shape.cornerRadius = Round(rng.Float(0.15f, 0.3f));
  AddHolesAt(p, points, {a, c});
  return PlateCandidate{p, {a, c}};
}

std::optional<PlateCandidate> MakeCircle(const std::vector<rt::Vec2>& points, Rng& rng) {
  int a = AnyPoint(points, rng);
  int c = PointWhere(points, rng, a, [](rt::Vec2 d) { return d.Length() <= 1.0f; });
  if (c < 0) return std::nullopt;
  rt::Vec2 pa = points[size_t(a)], pc = points[size_t(c)];
  PlateData p = Bare(ShapeKind::Circle, (pa + pc) / 2, 0);
  // Both holes lie half their distance from the centre, so at least 0.32 of plate remains outside
  // each.
  p.shape.radius = Round(rt::Vec2::Distance(pa, pc) / 2 + rng.Float(0.32f, 0.5f));
  AddHolesAt(p, points, {a, c});
  return PlateCandidate{p, {a, c}};
}

std::optional<PlateCandidate> MakeTriangle(const std::vector<rt::Vec2>& points, Rng& rng) {
  int g[3];
  for (int& v : g) v = AnyPoint(points, rng);
  rt::Vec2 a = points[size_t(g[0])], c = points[size_t(g[1])], e = points[size_t(g[2])];
  float la = rt::Vec2::Distance(c, e), lb = rt::Vec2::Distance(a, e), lc = rt::Vec2::Distance(a, c);
  float area = std::fabs((c - a).x * (e - a).y - (c - a).y * (e - a).x) / 2;
  float perimeter = la + lb + lc;
  // The three draws may repeat a point or fall on one line. The area is then about zero and is
  // rejected here, which also keeps the inradius below from being a zero divisor.
  if (area < 0.9f || std::max({la, lb, lc}) > 3.6f) return std::nullopt;
  // Scaling about the incentre moves every edge out by the same distance.
  rt::Vec2 incentre = (a * la + c * lb + e * lc) / perimeter;
  float inradius = 2 * area / perimeter;
  // Legs of 1.5 and 2 give area 1.5, perimeter 6 and inradius 0.5, so grow is 2 and each edge
  // moves out by 0.5.
  float grow = (inradius + kPlatePad + 0.1f) / inradius;
  PlateData p = Bare(ShapeKind::Polygon, incentre, 0);
  for (rt::Vec2 v : {a, c, e}) p.shape.points.push_back({Round((v.x - incentre.x) * grow), Round((v.y - incentre.y) * grow)});
  AddHolesAt(p, points, {g[0], g[1], g[2]});
  return PlateCandidate{p, {g[0], g[1], g[2]}};
}


std::optional<PlateCandidate> MakeElbow(const std::vector<rt::Vec2>& points, Rng& rng) {
  int corner = AnyPoint(points, rng);
  auto level = [](rt::Vec2 d) { return std::fabs(d.y) < 0.01f && std::fabs(d.x) >= 1.4f && std::fabs(d.x) <= 2.5f; };
  auto plumb = [](rt::Vec2 d) { return std::fabs(d.x) < 0.01f && std::fabs(d.y) >= 1.3f && std::fabs(d.y) <= 2.5f; };
  // Both searches run before either is checked, the level arm first; that order is part of the
  // seed's result.
  int armX = PointWhere(points, rng, corner, level), armY = PointWhere(points, rng, corner, plumb);
  if (armX < 0 || armY < 0) return std::nullopt;
  rt::Vec2 o = points[size_t(corner)], ax = points[size_t(armX)], ay = points[size_t(armY)];
  float t = rng.Float(kBarRadiusMin, kBarRadiusMax) + 0.04f, e = kPlatePad;
  float sx = ax.x > o.x ? 1.f : -1.f, sy = ay.y > o.y ? 1.f : -1.f;
  float ex = std::fabs(ax.x - o.x) + e, ey = std::fabs(ay.y - o.y) + e;
  // Outline of an L with arms to the right and up, its origin on the corner point. The signs
  // mirror it towards the real arms; mirroring one axis only reverses the winding.
  puzzle::Polygon pts{{-t, -t}, {ex, -t}, {ex, t}, {t, t}, {t, ey}, {-t, ey}};
  PlateData p = Bare(ShapeKind::Polygon, o, 0);
  for (rt::Vec2 v : pts) p.shape.points.push_back({Round(v.x * sx), Round(v.y * sy)});
  std::vector<int> anchors{armX, armY};
  // The arm ends always hold screws; the corner gets a hole and an anchor in half of the draws.
  if (rng.Chance(0.5f)) anchors.push_back(corner);
  AddHolesAt(p, points, anchors);
  return PlateCandidate{p, anchors};
}

}  // namespace

std::optional<PlateCandidate> MakePlate(const std::vector<rt::Vec2>& points, Rng& rng) {
  // Out of ten draws, 8 and 9 fall to the elbow. These are shares of attempts, not of finished
  // plates, since some makers fail more readily than others.
  switch (rng.Int(0, 9)) {
    case 0: case 1: case 2: return MakeCapsule(points, rng);
    case 3: return MakeHangingBar(points, rng);
    case 4: case 5: return MakeRect(points, rng);
    case 6: return MakeCircle(points, rng);
    case 7: return MakeTriangle(points, rng);
    default: return MakeElbow(points, rng);
  }
}

}  // namespace tools
