/*
 * Draws a random base disc and top disc that share one screw, and checks with the solver whether a
 * board makes parking necessary. DrawParkingMotif picks lattice points one after another, each
 * limited by those before, and returns nullopt at the first condition that fails, so a caller has
 * to be ready for an empty result. PointsCoveredInEveryPose works from geometry alone;
 * MotifNeedsParking builds a small level and solves it up to twice.
 */
#include "tools/lib/parking_motif.h"

#include "puzzle/level_geometry.h"
#include "puzzle/rules_model.h"
#include "puzzle/solver.h"

namespace tools {

using namespace puzzle;

namespace {

// Two plates and a handful of holes: a few thousand boards at most.
constexpr size_t kMotifStates = 20'000;
// Metres: the base's inner screws this far from its centre (enough lever to hang, little swing),
// the rim screws this far inside the edge, and the top disc's rim kept this far off the inner screws.
constexpr float kInnerMin = 0.25f, kInnerMax = 0.6f;
constexpr float kRimMin = 0.4f, kRimMax = 0.55f;
constexpr float kTopClear = 0.2f;
constexpr float kBoardInset = 0.03f;  // discs start this far inside the board's outline at least
// The base's rim screw this far from its centre.
constexpr float kRimScrewMin = 0.7f, kRimScrewMax = 1.0f;

PlateCandidate Disc(const std::vector<rt::Vec2>& points, rt::Vec2 centre, float radius, std::vector<int> anchors) {
  PlateCandidate c;
  c.plate.shape.kind = ShapeKind::Circle;
  c.plate.shape.radius = Round(radius);
  c.plate.position = {Round(centre.x), Round(centre.y)};
  c.anchors = std::move(anchors);
  AddHolesAt(c.plate, points, c.anchors);
  return c;
}

// A lattice point passing the test, or -1.
template <class Test>
int PickPoint(const std::vector<rt::Vec2>& points, Rng& rng, Test test) {
  // Collecting the fits first lets the draw choose among all of them; with none, no random number
  // is drawn.
  std::vector<int> fits;
  for (int g = 0; g < int(points.size()); ++g)
    if (test(points[size_t(g)])) fits.push_back(g);
  return fits.empty() ? -1 : fits[size_t(rng.Int(0, int(fits.size()) - 1))];
}

}  // namespace

std::optional<std::vector<PlateCandidate>> DrawParkingMotif(const BoardData& board, const std::vector<rt::Vec2>& points, Rng& rng) {
  auto dist = [](rt::Vec2 a, rt::Vec2 b) { return rt::Vec2::Distance(a, b); };
  auto fits = [&](rt::Vec2 centre, float radius) { return BoardDistance(board, centre) <= -(radius + kBoardInset); };
  // An early test with the smallest base radius, 0.7 + 0.4 = 1.1, around p2; the real centre and
  // radius are tested again below.
  const int p2 = PickPoint(points, rng, [&](rt::Vec2 q) { return fits(q, kRimScrewMin + kRimMin); });
  if (p2 < 0) return std::nullopt;
  const int p3 = PickPoint(points, rng, [&](rt::Vec2 q) { return dist(q, points[size_t(p2)]) >= 0.6f && dist(q, points[size_t(p2)]) <= 1.15f; });
  if (p3 < 0) return std::nullopt;
  const rt::Vec2 mid = (points[size_t(p2)] + points[size_t(p3)]) / 2;
  // Screws 1.0 apart sit 0.5 from their midpoint, within 0.25 to 0.6; a shift of 0.2 along their
  // line makes that 0.3 and 0.7, and the draw is refused.
  const rt::Vec2 centre = mid + rt::Vec2{rng.Float(-0.2f, 0.2f), rng.Float(-0.2f, 0.2f)};
  for (int p : {p2, p3})
    if (dist(points[size_t(p)], centre) < kInnerMin || dist(points[size_t(p)], centre) > kInnerMax) return std::nullopt;
  const int h = PickPoint(points, rng, [&](rt::Vec2 q) {
    return dist(q, centre) >= kRimScrewMin && dist(q, centre) <= kRimScrewMax && dist(q, points[size_t(p2)]) >= 0.6f && dist(q, points[size_t(p3)]) >= 0.6f;
  });
  if (h < 0) return std::nullopt;
  // The radius follows from the shared screw: 0.8 from the centre with a draw of 0.5 gives 1.3,
  // leaving that screw 0.5 inside the rim.
  const float radius = dist(points[size_t(h)], centre) + rng.Float(kRimMin, kRimMax);
  if (!fits(centre, radius)) return std::nullopt;
  const rt::Vec2 ph = points[size_t(h)];
  // Keeping r2 at least 0.2 beyond the base's rim stops the top disc's own screw from holding the
  // base as well.
  const int r2 = PickPoint(points, rng, [&](rt::Vec2 q) {
    return dist(q, ph) >= 0.75f && dist(q, ph) <= 1.3f && dist(q, centre) >= radius + kTopClear;
  });
  if (r2 < 0) return std::nullopt;
  const rt::Vec2 topCentre = points[size_t(r2)] + rt::Vec2{rng.Float(-0.35f, 0.35f), rng.Float(-0.35f, 0.35f)};
  const float topRadius = dist(ph, topCentre) + rng.Float(kRimMin, kRimMax);
  if (dist(points[size_t(r2)], topCentre) < kInnerMin || !fits(topCentre, topRadius)) return std::nullopt;
  for (int p : {p2, p3})
    if (dist(points[size_t(p)], topCentre) < topRadius + kTopClear) return std::nullopt;
  return std::vector<PlateCandidate>{Disc(points, centre, radius, {h, p2, p3}), Disc(points, topCentre, topRadius, {h, r2})};
}

std::vector<int> PointsCoveredInEveryPose(const PlateData& plate, const std::vector<rt::Vec2>& points) {
  const Polygon outline = PlateOutline(plate);
  const std::vector<rt::Vec2> holes = PlateHoles(plate);
  // The start, then one rest pose per hole: a plate with three holes is tested in four poses.
  std::vector<Pose> poses{InitialPose(plate)};
  for (rt::Vec2 h : holes) poses.push_back(RestPose(outline, h, ToWorld(InitialPose(plate), h)));
  std::vector<int> out;
  for (int g = 0; g < int(points.size()); ++g) {
    bool covered = true;
    for (const Pose& pose : poses) {
      const HoleCoverage c = CoverageOf(outline, holes, pose, points[size_t(g)]);
      // Well inside, not only past the threshold: a plate hole's rim must not come near either.
      covered &= c.coverage == Coverage::Blocking && !c.ambiguous &&
                 SignedDistance(outline, ToLocal(pose, points[size_t(g)])) < -(kCoverProbeRadius + kGeometryMargin);
      for (rt::Vec2 h : holes) covered &= rt::Vec2::Distance(ToLocal(pose, points[size_t(g)]), h) > kPlateHoleRadius + kGeometryMargin + 0.05f;
    }
    if (covered) out.push_back(g);
  }
  return out;
}

bool MotifNeedsParking(const BoardData& board, const std::vector<PlateData>& plates, const std::vector<rt::Vec2>& screws,
                       const std::vector<rt::Vec2>& empty) {
  LevelData level;
  level.source = "parking motif";
  level.board = board;
  for (rt::Vec2 p : screws) level.holes.push_back({.position = p, .hasScrew = true});
  for (rt::Vec2 p : empty) level.holes.push_back({.position = p});
  level.plates = plates;
  // List order becomes layer order, so the base gets 0 and the top disc 1.
  for (size_t i = 0; i < level.plates.size(); ++i) level.plates[i].layer = int(i);
  RulesModel model(level);
  SolveLimits limits;
  limits.maxStates = kMotifStates;
  const SolveResult shortest = Solve(model, limits);
  // Only a proven shortest solution will do, since its length is the depth limit for the second
  // search.
  if (shortest.status != SolveStatus::Solved || !shortest.shortest) return false;
  // If the shortest solution takes 6 moves, a straight one of 6 makes the result false, while one
  // needing 7 still counts as parking needed.
  limits.noParking = true;
  limits.maxDepth = int(shortest.moves.size());
  const SolveResult straight = Solve(model, limits);
  // A search that stops for another reason, such as the state limit, proves nothing and gives
  // false.
  return straight.status == SolveStatus::NoSolutionWithinDepth || straight.status == SolveStatus::Unsolvable;
}

}  // namespace tools
