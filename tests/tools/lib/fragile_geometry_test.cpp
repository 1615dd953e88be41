// Holes nudged clear of the geometry margin of the poses plates hang in, keeping what every move
// does, and the sure moves that gives the rules model.
#include "tools/lib/fragile_geometry.h"
#include "puzzle/level_geometry.h"
#include "puzzle/rules_model.h"

#include <gtest/gtest.h>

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

}  // namespace
