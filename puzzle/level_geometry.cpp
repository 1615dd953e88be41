/*
 * Turns the plates and board of a level into polygons and answers geometric questions about them:
 * what a plate covers, which screws pass through it, how far it can swing and how it hangs.
 * Outlines are made in a plate's own coordinates with its scale already applied, so a Pose carries
 * only position and rotation, and world points are brought back with ToLocal before they are
 * measured. Distances to an outline are negative inside it and positive outside. Outlines come out
 * counter-clockwise, which the corner rounding and the ear clipping rely on to tell convex corners
 * from reflex ones. The functions keep no state, so results follow from the arguments alone.
 */
#include "puzzle/level_geometry.h"

#include "puzzle/level_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace puzzle {

namespace {

double Cross(rt::Vec2 a, rt::Vec2 b) { return double(a.x) * b.y - double(a.y) * b.x; }
// Positive when o, a, b turn left. The differences are taken in float and only the products in
// double.
double Cross(rt::Vec2 o, rt::Vec2 a, rt::Vec2 b) { return Cross(a - o, b - o); }

// Appends both end points, so two arcs added in a row are joined by a straight edge without
// further work. quarters must be at least 1, since steps is a divisor.
void AddArc(Polygon& out, rt::Vec2 centre, float radius, float fromDegrees, int quarters) {
  int steps = quarters * kArcSegmentsPerQuarter;
  for (int i = 0; i <= steps; ++i) {
    float a = (fromDegrees + 90.f * quarters * float(i) / float(steps)) * rt::kDegToRad;
    out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
}

float SegmentDistance(rt::Vec2 p, rt::Vec2 a, rt::Vec2 b) {
  rt::Vec2 ab = b - a;
  float len2 = ab.Dot(ab);
  // Clamping keeps the nearest point on the segment instead of on its endless line. An edge of no
  // length gives t = 0, the distance to a, and avoids dividing by zero.
  float t = len2 > 0 ? std::clamp((p - a).Dot(ab) / len2, 0.f, 1.f) : 0.f;
  return rt::Vec2::Distance(p, a + ab * t);
}

// v must not be zero.
rt::Vec2 Unit(rt::Vec2 v) { return v / v.Length(); }

// Starts at the lower right corner and goes counter-clockwise. When r equals hx or hy the straight
// sides vanish and arc ends coincide, so callers pass the result through WithoutRepeats.
Polygon RoundedRectOutline(float hx, float hy, float r) {
  if (r <= 0) return {{hx, -hy}, {hx, hy}, {-hx, hy}, {-hx, -hy}};
  Polygon out;
  AddArc(out, {hx - r, -hy + r}, r, -90, 1);
  AddArc(out, {hx - r, hy - r}, r, 0, 1);
  AddArc(out, {-hx + r, hy - r}, r, 90, 1);
  AddArc(out, {-hx + r, -hy + r}, r, 180, 1);
  return out;
}

// Rounded pieces whose straight part has no length repeat a point where two arcs meet.
Polygon WithoutRepeats(const Polygon& points) {
  Polygon clean;
  for (rt::Vec2 p : points)
    if (clean.empty() || rt::Vec2::Distance(clean.back(), p) > 1e-5f) clean.push_back(p);
  while (clean.size() > 1 && rt::Vec2::Distance(clean.front(), clean.back()) <= 1e-5f) clean.pop_back();
  return clean;
}

// Counts the edges crossed by a ray to the right of p; an odd count is inside. Comparing both ends
// with the same strict test counts a corner shared by two edges once, and skips level edges, whose
// b.y - a.y would be a zero divisor.
bool Inside(const Polygon& poly, rt::Vec2 p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    rt::Vec2 a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

bool SegmentsCross(rt::Vec2 a, rt::Vec2 b, rt::Vec2 c, rt::Vec2 d) {
  double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  // A bounding box test, which means "on the segment" only because it is asked when the cross
  // product is zero and r is already on the line.
  auto onSegment = [](rt::Vec2 p, rt::Vec2 q, rt::Vec2 r) {
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
  };
  return (d1 == 0 && onSegment(a, b, c)) || (d2 == 0 && onSegment(a, b, d)) || (d3 == 0 && onSegment(c, d, a)) ||
         (d4 == 0 && onSegment(c, d, b));
}

bool IsConvexCcw(const Polygon& poly) {
  size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    rt::Vec2 a = poly[i], b = poly[(i + 1) % n], c = poly[(i + 2) % n];
    double len = double((b - a).Length()) * (c - b).Length();
    // Dividing by both edge lengths would give the sine of the turn, so the tolerance does not
    // depend on size. Straight corners are refused as well as reflex ones.
    if (Cross(a, b, c) <= 1e-5 * len) return false;
  }
  return true;
}

}  // namespace

rt::Vec2 ToWorld(const Pose& pose, rt::Vec2 local) { return pose.position + local.Rotated(pose.rotation); }
// Undoes ToWorld in reverse order: the shift first, then the turn.
rt::Vec2 ToLocal(const Pose& pose, rt::Vec2 world) { return (world - pose.position).Rotated(-pose.rotation); }

Polygon PlateOutline(const PlateData& plate) {
  const PlateShape& s = plate.shape;
  Polygon out;
  switch (s.kind) {
    case ShapeKind::Capsule: {
      // The arc centres sit one radius in from the ends: length 2 and radius 0.25 put them at x =
      // 0.75 and -0.75, and the tips at 1 and -1.
      float c = s.length / 2 - s.radius;
      AddArc(out, {c, 0}, s.radius, -90, 2);
      AddArc(out, {-c, 0}, s.radius, 90, 2);
      break;
    }
    case ShapeKind::RoundedRect:
      out = RoundedRectOutline(s.width / 2, s.height / 2, s.cornerRadius);
      break;
    case ShapeKind::Circle:
      AddArc(out, {0, 0}, s.radius, 0, 4);
      out.pop_back();  // the last point repeats the first
      break;
    case ShapeKind::Polygon:
      out = s.points;
      if (SignedArea(out) < 0) std::reverse(out.begin(), out.end());
      break;
  }
  Polygon clean = WithoutRepeats(out);
  // Scaling comes after the shape is built, so an uneven scale stretches the round parts too: a
  // circle scaled by 2, 1 becomes an ellipse.
  for (rt::Vec2& p : clean) p = {p.x * plate.scale.x, p.y * plate.scale.y};
  return clean;
}

Polygon BoardOutline(const BoardData& board) {
  if (board.outline.empty()) return WithoutRepeats(RoundedRectOutline(board.width / 2, board.height / 2, board.cornerRadius));
  Polygon corners = board.outline;
  if (SignedArea(corners) < 0) std::reverse(corners.begin(), corners.end());
  // Convex corners are rounded as drawn; a fillet never takes more than half of either edge.
  Polygon out;
  const size_t n = corners.size();
  for (size_t i = 0; i < n; ++i) {
    rt::Vec2 a = corners[(i + n - 1) % n], p = corners[i], b = corners[(i + 1) % n];
    // Reflex and straight corners stay as they are; the fillet below is built for a left turn.
    if (board.cornerRadius <= 0 || Cross(a, p, b) <= 0) {
      out.push_back(p);
      continue;
    }
    rt::Vec2 u = Unit(a - p), v = Unit(b - p);
    // The clamp keeps rounding in the dot product from handing acos a value outside its range. For
    // a right angle the half angle is 45 degrees, so a radius of 0.4 starts its arc 0.4 along each
    // edge and has its centre about 0.566 from the corner.
    float halfAngle = std::acos(std::clamp(u.Dot(v), -1.f, 1.f)) / 2;
    float along = std::min({board.cornerRadius / std::tan(halfAngle), rt::Vec2::Distance(a, p) / 2,
                            rt::Vec2::Distance(b, p) / 2});
    // The radius follows from the capped length, so the arc still touches both edges. At a right
    // angle with a 0.5 edge, 0.4 shrinks to 0.25.
    float radius = along * std::tan(halfAngle);
    rt::Vec2 centre = p + Unit(u + v) * (radius / std::sin(halfAngle));
    rt::Vec2 from = p + u * along - centre, to = p + v * along - centre;
    // The sweep is measured between the two directions, not as a difference of two atan2 angles,
    // so it stays right where the angle jumps from 180 to -180 degrees.
    float start = std::atan2(from.y, from.x), sweep = float(std::atan2(Cross(from, to), double(from.Dot(to))));
    int steps = std::max(1, int(std::ceil(std::fabs(sweep) / (rt::kPi / 2) * kArcSegmentsPerQuarter)));
    for (int k = 0; k <= steps; ++k) {
      float t = start + sweep * float(k) / float(steps);
      out.push_back(centre + rt::Vec2{std::cos(t), std::sin(t)} * radius);
    }
  }
  return WithoutRepeats(out);
}

// The largest signed distance along the plate's edge in its starting pose: negative when all
// tested points are within the board. Edges are sampled between corners because a board with a
// notch can be left in the middle of an edge whose ends are both inside.
float PlateReachPastBoard(const BoardData& board, const PlateData& plate) {
  constexpr float kStep = 0.05f;  // metres between the edge points tested
  const Polygon outline = PlateOutline(plate);
  const Pose pose = InitialPose(plate);
  float past = -std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < outline.size(); ++i) {
    rt::Vec2 a = outline[i], c = outline[(i + 1) % outline.size()];
    const int steps = std::max(1, int(rt::Vec2::Distance(a, c) / kStep));
    for (int k = 0; k < steps; ++k) past = std::max(past, BoardDistance(board, ToWorld(pose, a + (c - a) * (float(k) / float(steps)))));
  }
  return past;
}

float BoardDistance(const BoardData& board, rt::Vec2 point) {
  if (!board.outline.empty()) return SignedDistance(BoardOutline(board), point);
  // The plain board's rounded rectangle, exactly.
  float hx = board.width / 2 - board.cornerRadius, hy = board.height / 2 - board.cornerRadius;
  // Measured from the inner box on which the corner circles are centred. For a 5.4 by 7.2 board
  // with radius 0.4, the point 2.5, 0 has dx = 0.2 and dy = -3.2, giving 0.2 - 0.4 = -0.2: it is
  // 0.2 inside the edge at 2.7.
  float dx = std::fabs(point.x) - hx, dy = std::fabs(point.y) - hy;
  if (dx <= 0 && dy <= 0) return std::max(dx, dy) - board.cornerRadius;
  return std::hypot(std::max(dx, 0.f), std::max(dy, 0.f)) - board.cornerRadius;
}

// Scales the centres as PlateOutline scales the shape, so the two can be used together.
std::vector<rt::Vec2> PlateHoles(const PlateData& plate) {
  std::vector<rt::Vec2> out;
  for (rt::Vec2 h : plate.holes) out.push_back({h.x * plate.scale.x, h.y * plate.scale.y});
  return out;
}

Pose InitialPose(const PlateData& plate) { return {plate.position, plate.rotation}; }

double SignedArea(const Polygon& poly) {
  double a = 0;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) a += Cross(poly[j], poly[i]);
  return a / 2;
}

// Weights each edge by its cross product, whose sum is twice the area, hence the 3 in the divisor.
// Either winding works because the sign cancels. Without area the first point stands in, or the
// origin for an empty polygon.
rt::Vec2 Centroid(const Polygon& poly) {
  double a = 0, cx = 0, cy = 0;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    double w = Cross(poly[j], poly[i]);
    a += w;
    cx += (poly[j].x + poly[i].x) * w;
    cy += (poly[j].y + poly[i].y) * w;
  }
  if (std::fabs(a) < 1e-12) return poly.empty() ? rt::Vec2{} : poly[0];
  return {float(cx / (3 * a)), float(cy / (3 * a))};
}

// An empty polygon gives the largest float, so a point counts as far outside it.
float SignedDistance(const Polygon& poly, rt::Vec2 p) {
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) best = std::min(best, SegmentDistance(p, poly[j], poly[i]));
  return Inside(poly, p) ? -best : best;
}

// Returns the first fault found, or an empty string for a usable polygon. Point and edge numbers
// count from 0; edge i runs from point i to the next.
std::string PolygonFault(const Polygon& poly) {
  size_t n = poly.size();
  if (n < 3) return "a polygon needs at least 3 points";
  for (size_t i = 0; i < n; ++i) {
    rt::Vec2 a = poly[i], b = poly[(i + 1) % n], c = poly[(i + 2) % n];
    if (rt::Vec2::Distance(a, b) < 1e-3f) return "points " + std::to_string(i) + " and " + std::to_string((i + 1) % n) + " coincide";
    double len = double((b - a).Length()) * (c - b).Length();
    // The limit is relative to the edge lengths, about 0.006 degrees of turn. It also catches a
    // spike that doubles straight back.
    if (std::fabs(Cross(a, b, c)) <= 1e-4 * len) return "point " + std::to_string((i + 1) % n) + " lies on a straight line with its neighbours";
  }
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbouring edges share a corner
      if (SegmentsCross(poly[i], poly[(i + 1) % n], poly[j], poly[(j + 1) % n]))
        return "edges " + std::to_string(i) + " and " + std::to_string(j) + " cross";
    }
  if (std::fabs(SignedArea(poly)) < 1e-3) return "the polygon has no area";
  return {};
}

// Cuts the polygon into triangles, then joins them greedily into convex pieces of at most
// maxVertices corners. Pieces hold corner indices until the end, so shared edges are matched
// exactly instead of by comparing floats. Fewer than 3 points give no pieces.
std::vector<Polygon> ConvexPieces(const Polygon& polygon, int maxVertices) {
  Polygon poly = polygon;
  if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
  // Ear clipping into triangles of corner indices.
  std::vector<std::vector<int>> pieces;
  std::vector<int> ring(poly.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = int(i);
  while (ring.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size() && !clipped; ++i) {
      int a = ring[(i + ring.size() - 1) % ring.size()], b = ring[i], c = ring[(i + 1) % ring.size()];
      if (Cross(poly[a], poly[b], poly[c]) <= 0) continue;
      bool ear = true;
      for (int k : ring) {
        if (k == a || k == b || k == c) continue;
        // A corner on the triangle's border also spoils the ear, as the tests accept zero.
        if (Cross(poly[a], poly[b], poly[k]) >= 0 && Cross(poly[b], poly[c], poly[k]) >= 0 &&
            Cross(poly[c], poly[a], poly[k]) >= 0) {
          ear = false;
          break;
        }
      }
      if (!ear) continue;
      pieces.push_back({a, b, c});
      ring.erase(ring.begin() + long(i));
      clipped = true;
    }
    if (!clipped) break;  // not simple: give back what was clipped
  }
  if (ring.size() == 3) pieces.push_back(ring);
  // Merge neighbours across shared diagonals while the result stays convex and small enough.
  auto toPolygon = [&](const std::vector<int>& idx) {
    Polygon p;
    for (int i : idx) p.push_back(poly[size_t(i)]);
    return p;
  };
  // Each merge erases a piece and shifts those after it, so all the loops stop and the search
  // starts again from the first pair.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; ++i)
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        const auto &p = pieces[i], &q = pieces[j];
        for (size_t e = 0; e < p.size() && !merged; ++e) {
          int u = p[e], v = p[(e + 1) % p.size()];
          auto it = std::find(q.begin(), q.end(), v);
          if (it == q.end()) continue;
          size_t f = size_t(it - q.begin());
          // Both pieces run counter-clockwise, so a shared edge appears in opposite directions. A
          // square cut into 3 0 1 and 1 2 3 meets at u = 1, v = 3, and joins to 3 0 1 2.
          if (q[(f + 1) % q.size()] != u) continue;
          // p runs ... u v ...; q runs ... v u ...: join p's chain from v round to u with q's inner corners.
          std::vector<int> joined;
          for (size_t k = 0; k < p.size(); ++k) joined.push_back(p[(e + 1 + k) % p.size()]);  // v ... u
          for (size_t k = 2; k < q.size(); ++k) joined.push_back(q[(f + k) % q.size()]);      // after u, before v
          if (int(joined.size()) > maxVertices || !IsConvexCcw(toPolygon(joined))) continue;
          pieces[i] = joined;
          pieces.erase(pieces.begin() + long(j));
          merged = true;
        }
      }
  }
  std::vector<Polygon> out;
  for (const auto& p : pieces) out.push_back(toPolygon(p));
  return out;
}

// Turns the plate until its centroid hangs straight below the anchor, then moves it so the anchor
// lies on the pivot. The anchor is in plate coordinates, the pivot in world ones. A centroid
// directly to the right, at 0 degrees, needs -90; one to the left, at 180, gives -270, brought
// back to 90.
Pose RestPose(const Polygon& outline, rt::Vec2 anchor, rt::Vec2 pivot) {
  rt::Vec2 lever = Centroid(outline) - anchor;
  float leverAngle = std::atan2(lever.y, lever.x) / rt::kDegToRad;
  float rotation = -90.f - leverAngle;
  while (rotation <= -180.f) rotation += 360.f;
  while (rotation > 180.f) rotation -= 360.f;
  return {pivot - anchor.Rotated(rotation), rotation};
}

// Expects scaled plate holes, as PlateHoles returns them. The plate blocks when its outline comes
// within the probe radius of the hole centre, unless that centre lies within a plate hole's radius
// of its middle. ambiguous marks a distance so near a threshold that a small shift could change
// the answer, and is set even when the plate is found not to cover.
HoleCoverage CoverageOf(const Polygon& outline, const std::vector<rt::Vec2>& plateHoles, const Pose& pose,
                        rt::Vec2 holeCentre) {
  HoleCoverage out;
  rt::Vec2 local = ToLocal(pose, holeCentre);
  float d = SignedDistance(outline, local);
  if (std::fabs(d - kCoverProbeRadius) < kGeometryMargin) out.ambiguous = true;
  if (d >= kCoverProbeRadius) return out;
  out.coverage = Coverage::Blocking;
  for (rt::Vec2 h : plateHoles) {
    float r = rt::Vec2::Distance(local, h);
    if (std::fabs(r - kPlateHoleRadius) < kGeometryMargin) out.ambiguous = true;
    if (r < kPlateHoleRadius) out.coverage = Coverage::Aligned;
  }
  return out;
}

Extent ExtentOf(const Polygon& outline, const Pose& pose) {
  // Starts inside out so the first point sets all four sides; an empty outline leaves it that way.
  Extent e{std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
           -std::numeric_limits<float>::max()};
  for (rt::Vec2 p : outline) {
    rt::Vec2 w = ToWorld(pose, p);
    e.minX = std::min(e.minX, w.x);
    e.maxX = std::max(e.maxX, w.x);
    e.minY = std::min(e.minY, w.y);
    e.maxY = std::max(e.maxY, w.y);
  }
  return e;
}

// Links a screw to each plate whose outline holds its centre in the starting pose, so one screw
// through two overlapping plates gives two links. Plate holes are not consulted. The anchor is
// kept in plate coordinates, where it stays put as the plate swings.
std::vector<Link> LevelLinks(const LevelData& level) {
  std::vector<Link> links;
  for (size_t p = 0; p < level.plates.size(); ++p) {
    Polygon outline = PlateOutline(level.plates[p]);
    Pose pose = InitialPose(level.plates[p]);
    for (size_t h = 0; h < level.holes.size(); ++h) {
      if (!level.holes[h].hasScrew) continue;
      rt::Vec2 local = ToLocal(pose, level.holes[h].position);
      if (SignedDistance(outline, local) < 0) links.push_back({int(p), int(h), local});
    }
  }
  return links;
}

// Compares only the horizontal spans, as a fall carries the plate down through the heights. Merely
// touching does not count: a plate ending at x = 1 misses an area that begins there.
bool FallMeetsArea(float minX, float maxX, const AreaData& area) { return maxX > area.Left() && minX < area.Right(); }

// The box around the starting pose, widened by a full circle about each linked screw, in case the
// plate comes to swing on that one alone. A plate with no screw keeps its starting box.
Extent ReachOf(const LevelData& level, int plate) {
  Polygon outline = PlateOutline(level.plates[size_t(plate)]);
  Extent e = ExtentOf(outline, InitialPose(level.plates[size_t(plate)]));
  for (const Link& link : LevelLinks(level)) {
    if (link.plate != plate) continue;
    // The farthest outline point sets the circle: a reach of 1.5 about a screw at x = 0.5 spans -1
    // to 2.
    float reach = 0;
    for (rt::Vec2 p : outline) reach = std::max(reach, rt::Vec2::Distance(p, link.anchor));
    rt::Vec2 c = level.holes[size_t(link.hole)].position;
    e.minX = std::min(e.minX, c.x - reach);
    e.maxX = std::max(e.maxX, c.x + reach);
    e.minY = std::min(e.minY, c.y - reach);
    e.maxY = std::max(e.maxY, c.y + reach);
  }
  return e;
}

}  // namespace puzzle
