// The parking motif: drawn boards that need a parking move with exactly two empty holes and not
// with a third, the points an empty hole stays blocked under, and levels built around it.
#include "tools/lib/parking_motif.h"
#include "puzzle/level_geometry.h"
#include "puzzle/rules_model.h"
#include "puzzle/solver.h"
#include "tools/lib/board_layout.h"
#include "tools/lib/level_plan.h"

#include <gtest/gtest.h>

#include "tests/tools/lib/screw_moves.h"


namespace {

using puzzle::LevelData;
using puzzle::PlateData;

struct DrawnMotif {
  std::vector<PlateData> plates;
  std::vector<rt::Vec2> screws;
};

// The first motif of a rounded board's square lattice that needs parking with two far holes.
DrawnMotif FirstParkingMotif(const puzzle::BoardData& board, const std::vector<rt::Vec2>& empty) {
  puzzle::Rng rng(7);
  const std::vector<rt::Vec2> points = tools::LatticePoints(board, tools::HoleLattice::Square, rng);
  for (int draw = 0; draw < 200'000; ++draw) {
    std::optional<std::vector<tools::PlateCandidate>> motif = tools::DrawParkingMotif(board, points, rng);
    if (!motif) continue;
    DrawnMotif m;
    for (const tools::PlateCandidate& c : *motif) m.plates.push_back(c.plate);
    for (int g : (*motif)[0].anchors) m.screws.push_back(points[size_t(g)]);
    m.screws.push_back(points[size_t((*motif)[1].anchors[1])]);
    if (tools::MotifNeedsParking(board, m.plates, m.screws, empty)) return m;
  }
  return {};
}

TEST(ParkingMotif, EveryShortestSolutionParksWithTwoEmptyHolesAndNoneNeedsToWithThree) {
  const puzzle::BoardData board = tools::MakeBoard(tools::BoardShape::Rounded);
  const std::vector<rt::Vec2> empty{{100, 100}, {100, 102}};
  const DrawnMotif m = FirstParkingMotif(board, empty);
  ASSERT_EQ(m.plates.size(), 2u) << "no motif drawn";
  EXPECT_EQ(m.plates[0].holes.size(), 3u);
  EXPECT_EQ(m.plates[1].holes.size(), 2u);

  LevelData level;
  level.board = board;
  for (rt::Vec2 p : m.screws) level.holes.push_back({.position = p, .hasScrew = true});
  for (rt::Vec2 p : empty) level.holes.push_back({.position = p});
  level.plates = m.plates;
  level.plates[1].layer = 1;
  // The top plate shares exactly one screw with the base.
  int shared = 0;
  for (const puzzle::Link& a : puzzle::LevelLinks(level))
    for (const puzzle::Link& b : puzzle::LevelLinks(level)) shared += a.plate == 0 && b.plate == 1 && a.hole == b.hole;
  EXPECT_EQ(shared, 1);
  puzzle::RulesModel model(level);
  const puzzle::SolveResult shortest = puzzle::Solve(model);
  ASSERT_EQ(shortest.status, puzzle::SolveStatus::Solved);
  EXPECT_GT(ScrewsMovedTwice(level, shortest.moves), 0);
  puzzle::SolveLimits straight;
  straight.noParking = true;
  straight.maxDepth = int(shortest.moves.size()) + 4;
  EXPECT_NE(puzzle::Solve(model, straight).status, puzzle::SolveStatus::Solved);

  // A third empty hole out of reach lets every screw go straight to a hole of its own.
  std::vector<rt::Vec2> three = empty;
  three.push_back({100, 104});
  EXPECT_FALSE(tools::MotifNeedsParking(board, m.plates, m.screws, three));
}

TEST(ParkingMotif, PointsCoveredInEveryPoseAreBlockedStartingAndHangingOnEachHole) {
  PlateData disc;
  disc.shape.kind = puzzle::ShapeKind::Circle;
  disc.shape.radius = 1.4f;
  disc.position = {0.3f, -0.2f};
  disc.holes = {{-0.35f, 0.2f}, {0.3f, 0.35f}, {0.95f, -0.1f}};
  std::vector<rt::Vec2> points;
  for (float x = -2; x <= 2.01f; x += 0.4f)
    for (float y = -2; y <= 2.01f; y += 0.4f) points.push_back({x, y});
  const std::vector<int> covered = tools::PointsCoveredInEveryPose(disc, points);
  ASSERT_FALSE(covered.empty());
  EXPECT_LT(covered.size(), points.size());
  const puzzle::Polygon outline = puzzle::PlateOutline(disc);
  const std::vector<rt::Vec2> holes = puzzle::PlateHoles(disc);
  std::vector<puzzle::Pose> poses{puzzle::InitialPose(disc)};
  for (rt::Vec2 h : holes) poses.push_back(puzzle::RestPose(outline, h, puzzle::ToWorld(puzzle::InitialPose(disc), h)));
  for (int g = 0; g < int(points.size()); ++g) {
    bool blockedEverywhere = true;
    for (const puzzle::Pose& pose : poses) {
      const puzzle::HoleCoverage c = puzzle::CoverageOf(outline, holes, pose, points[size_t(g)]);
      blockedEverywhere &= c.coverage == puzzle::Coverage::Blocking && !c.ambiguous;
    }
    const bool listed = std::find(covered.begin(), covered.end(), g) != covered.end();
    if (listed) {
      EXPECT_TRUE(blockedEverywhere) << "point " << points[size_t(g)].x << ", " << points[size_t(g)].y;
    }
  }
}

TEST(ParkingMotif, ALevelBuiltAroundItNeedsParkingAndKeepsItsScrewsToItself) {
  tools::GeneratorOptions o = tools::PlannedOptions(puzzle::LevelList::Normal, 23);
  tools::WithParkingMotif(o);
  o.attempts = 1;
  o.motifsKept = 2;
  o.minLoss = 0;
  o.measure.playouts = 50;
  o.measure.deadSamples = 20;
  o.measure.maxStates = 20'000;
  const std::optional<tools::GeneratedLevel> g = tools::GenerateLevel(o);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->difficulty.parkingNeeded, 1);
  const LevelData& level = g->level;
  EXPECT_EQ(puzzle::RulesModel(level).CheckSolution(level.solution), "");
  EXPECT_GT(ScrewsMovedTwice(level, level.solution), 0);
  // The motif's discs lie at the bottom; no screw of a later plate stands on either.
  ASSERT_GE(level.plates.size(), 3u);
  EXPECT_EQ(level.plates[0].shape.kind, puzzle::ShapeKind::Circle);
  EXPECT_EQ(level.plates[1].shape.kind, puzzle::ShapeKind::Circle);
  const std::vector<puzzle::Link> links = puzzle::LevelLinks(level);
  for (const puzzle::Link& later : links) {
    if (later.plate < 2) continue;
    for (const puzzle::Link& motif : links) {
      EXPECT_FALSE(motif.hole == later.hole && motif.plate < 2) << "hole " << later.hole;
    }
  }
  // Two holes are free at the start; every other empty hole lies under the base.
  puzzle::RulesModel model(level);
  EXPECT_EQ(std::popcount(model.EnterableHoles(model.Initial())), tools::kParkingMotifFreeHoles);
}

}  // namespace
