// Holes nudged clear of the geometry margin of the poses plates hang in, keeping what every move
// does, and the sure moves that gives the rules model.
#include "tools/lib/fragile_geometry.h"
#include "puzzle/level_geometry.h"
#include "puzzle/rules_model.h"

#include "tools/lib/level_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

// A bar on holes 0 and 1; hanging on hole 1 alone it points straight down, its edge at x = 1.52,
// past empty hole 2 at (x, -1). Hole 3 is a free hole to move screws to.
puzzle::LevelData Bar(float x) {
  const std::string text = R"({
    "board": {"width": 5.4, "height": 7.2, "cornerRadius": 0.4},
    "holes": [{"x": -1.2, "y": 0.5, "screw": true}, {"x": 1.2, "y": 0.5, "screw": true},
              {"x": )" + std::to_string(x) + R"(, "y": -1}, {"x": -2, "y": -2.6}],
    "plates": [{"shape": {"type": "capsule", "length": 3.04, "radius": 0.32}, "x": 0, "y": 0.5, "layer": 0,
                "color": "#E85D5D", "holes": [[-1.2, 0], [1.2, 0]]}],
    "numberIron": 1,
    "countingTrigger": {"x": 0, "y": -10, "width": 30, "height": 1}
  })";
  return puzzle::ParseLevel(text, "bar.json");
}
constexpr float kEdge = 1.2f + 0.32f;

struct NudgeCase {
  const char* name;
  float x;       // hole 2
  float reach;   // how far the pass may move it
  size_t left;   // fragile pairs left
  bool covered;  // hole 2 under the hanging bar, before and after
};

class ClearFragileHolesTest : public testing::TestWithParam<NudgeCase> {};

TEST_P(ClearFragileHolesTest, MovesTheHoleOutOfTheBandOnTheSideTheModelDecides) {
  const NudgeCase& c = GetParam();
  const puzzle::LevelData before = Bar(c.x);
  ASSERT_EQ(tools::FragilePairs(before), (std::vector<tools::FragilePair>{{0, 2, 2}})) << "the bar hanging on hole 1";
  puzzle::LevelData after = before;
  EXPECT_EQ(tools::ClearFragileHoles(after, c.reach), c.left);
  EXPECT_EQ(tools::FragilePairs(after).size(), c.left);
  EXPECT_EQ(tools::RuleOutcome(after), tools::RuleOutcome(before));
  const float moved = rt::Vec2::Distance(after.holes[2].position, before.holes[2].position);
  EXPECT_LE(moved, c.reach + 1e-4f);
  if (c.left) {
    EXPECT_EQ(moved, 0);
  }
  for (int h : {0, 1, 3}) EXPECT_EQ(after.holes[size_t(h)].position, before.holes[size_t(h)].position) << "hole " << h;

  // The move into hole 2 with the bar hanging on hole 1 is sure once the hole is clear.
  for (const puzzle::LevelData* level : {&before, static_cast<const puzzle::LevelData*>(&after)}) {
    const puzzle::RulesModel model(*level);
    const puzzle::State hanging = model.Apply(model.Initial(), {0, 3});
    EXPECT_EQ(model.CanEnter(hanging, 2), !c.covered);
    EXPECT_EQ(model.Fragile(hanging, 2), level == &before || c.left > 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Bar, ClearFragileHolesTest,
                         testing::Values(NudgeCase{"JustOutsideMovesOut", kEdge + 0.06f, 0.06f, 0, false},
                                         NudgeCase{"JustInsideMovesIn", kEdge + 0.04f, 0.06f, 0, true},
                                         NudgeCase{"TooFarToReachStays", kEdge + 0.06f, 0.02f, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Boards whose silent dead states the nudge cannot clear: one rests on a plate re-held away from
// its screw point (plate 0 hanging on hole 2, a screw put into hole 4), the other on a hole in the
// band of a hanging plate's edge that no move within reach of the nudge takes out keeping every
// move's outcome.
const std::string kFixtures = std::string(BOLTFALL_SOURCE_DIR) + "/tests/tools/lib/fixtures/";
constexpr tools::FragilePair kReheld{0, 1, 4};

tools::DifficultyLimits QuickMeasure() {
  tools::DifficultyLimits limits;
  limits.maxStates = 150'000;
  limits.playouts = 50;
  limits.parking = false;
  return limits;
}

// The first move of the explored boards that re-holds a plate away from its screw point.
struct ReholdMove {
  puzzle::State from;
  puzzle::Move move;
};
std::optional<ReholdMove> FirstUnseatedRehold(const puzzle::RulesModel& model, int hole) {
  std::vector<puzzle::State> seen{model.Initial()};
  std::vector<puzzle::Move> moves;
  for (size_t i = 0; i < seen.size() && i < 5000; ++i) {
    model.LegalMoves(seen[i], moves);
    for (const puzzle::Move& m : moves) {
      puzzle::MoveEffects e;
      const puzzle::State n = model.Apply(seen[i], m, &e);
      if (m.to == hole && e.ambiguous && !model.Fragile(seen[i], hole)) return ReholdMove{seen[i], m};
      if (!e.ambiguous && std::find(seen.begin(), seen.end(), n) == seen.end()) seen.push_back(n);
    }
  }
  return std::nullopt;
}

TEST(UnseatedReholds, NamesThePoseAndHoleTheModelLeavesToPhysics) {
  const puzzle::LevelData reheld = puzzle::LoadLevelFile(kFixtures + "silent_rehold.json");
  const std::vector<tools::FragilePair> pairs = tools::UnseatedReholds(reheld);
  EXPECT_NE(std::find(pairs.begin(), pairs.end(), kReheld), pairs.end());
  EXPECT_TRUE(tools::FragilePairs(reheld).empty()) << "no plate edge in the band";
  const puzzle::RulesModel model(reheld);
  const std::optional<ReholdMove> rehold = FirstUnseatedRehold(model, kReheld.hole);
  ASSERT_TRUE(rehold);
  EXPECT_EQ(rehold->from.Pose(kReheld.plate), kReheld.pose);
  // The bar hanging on hole 1 meets no other hole of its own.
  EXPECT_TRUE(tools::UnseatedReholds(Bar(kEdge + 0.06f)).empty());
}

struct ClearingCase {
  const char* name;
  const char* fixture;
  float reach;
  bool kept;         // what the keeper says of every moved level
  bool cleared;      // no silent dead state left
};

class ClearSilentHolesTest : public testing::TestWithParam<ClearingCase> {};

TEST_P(ClearSilentHolesTest, MovesHolesOnlyWhereFewerSilentStatesAreLeftAndTheLevelIsKept) {
  const ClearingCase& c = GetParam();
  const puzzle::LevelData before = puzzle::LoadLevelFile(kFixtures + c.fixture);
  puzzle::LevelData after = before;
  const size_t silentBefore = tools::MeasureDifficulty(puzzle::RulesModel(before), QuickMeasure()).silentDeadStates;
  size_t asked = 0;
  const tools::SilentClearing result = tools::ClearSilentHoles(
      after, QuickMeasure(),
      [&](const puzzle::LevelData& moved, const tools::Difficulty& d) {
        ++asked;
        EXPECT_LT(d.silentDeadStates, silentBefore);
        return c.kept && puzzle::RulesModel(moved).CheckSolution(moved.solution).empty();
      },
      c.reach);
  EXPECT_GT(result.silentBefore, 0u);
  EXPECT_EQ(result.silentAfter, tools::MeasureDifficulty(puzzle::RulesModel(after), QuickMeasure()).silentDeadStates);
  EXPECT_EQ(result.silentAfter == 0, c.cleared);
  if (!c.cleared) {
    EXPECT_EQ(result.silentAfter, result.silentBefore);
    EXPECT_EQ(result.holesMoved, 0);
    EXPECT_EQ(tools::LevelToJson(after), tools::LevelToJson(before));
    EXPECT_EQ(asked > 0, c.reach >= 0.02f) << "the keeper is asked only of a move that leaves fewer";
    return;
  }
  EXPECT_GT(result.holesMoved, 0);
  for (size_t h = 0; h < before.holes.size(); ++h)
    EXPECT_LE(rt::Vec2::Distance(after.holes[h].position, before.holes[h].position), c.reach + 1e-3f) << "hole " << h;
  // No pair left that was not there, and the one the silent states rested on is gone.
  const std::vector<tools::FragilePair> was = tools::FragilePairs(before), wasReheld = tools::UnseatedReholds(before);
  for (const auto& pairs : {tools::FragilePairs(after), tools::UnseatedReholds(after)})
    for (const tools::FragilePair& p : pairs) {
      EXPECT_TRUE(std::find(was.begin(), was.end(), p) != was.end() || std::find(wasReheld.begin(), wasReheld.end(), p) != wasReheld.end())
          << "plate " << p.plate << " pose " << p.pose << " hole " << p.hole;
    }
  EXPECT_EQ(puzzle::RulesModel(after).CheckSolution(after.solution), "");
  if (std::string(c.fixture) == "silent_rehold.json") {
    const std::vector<tools::FragilePair> reheld = tools::UnseatedReholds(after);
    EXPECT_EQ(std::find(reheld.begin(), reheld.end(), kReheld), reheld.end());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ClearSilentHolesTest,
    testing::Values(ClearingCase{"ReholdSeated", "silent_rehold.json", 0.3f, true, true},
                    ClearingCase{"BandCrossed", "silent_band.json", 0.3f, true, true},
                    ClearingCase{"NotKeptStays", "silent_rehold.json", 0.3f, false, false},
                    ClearingCase{"TooFarToReachStays", "silent_band.json", 0.01f, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
