#include "puzzle/rules_model.h"

#include "runtime/io/json_read.h"

#include <gtest/gtest.h>
#include <fmt/format.h>

namespace {

// Holes: 0 (-1.2, 0.5) and 1 (1.2, 0.5) hold screws, 2 (0, -1.5) and 3 (-1.8, -2.6) are empty.
// `plates` is spliced in as JSON.
puzzle::LevelData Board(const std::string& plates, const std::string& holes = "", const std::string& extra = "") {
  std::string text = fmt::format(R"({{
    "board": {{"width": 5.4, "height": 7.2, "cornerRadius": 0.4}},
    "holes": [{{"x": -1.2, "y": 0.5, "screw": true}}, {{"x": 1.2, "y": 0.5, "screw": true}},
              {{"x": 0, "y": -1.5}}, {{"x": -1.8, "y": -2.6}}{}],
    "plates": [{}],
    "numberIron": {},
    {}
    "countingTrigger": {{"x": 0, "y": -10, "width": 30, "height": 1}}
  }})",
                                 holes, plates, std::count(plates.begin(), plates.end(), '#'), extra);
  return puzzle::ParseLevel(text, "test.json");
}

// A bar from hole 0 to hole 1.
const char* kBar =
    R"({"shape": {"type": "capsule", "length": 3.04, "radius": 0.32}, "x": 0, "y": 0.5, "layer": 0,
        "color": "#E85D5D", "holes": [[-1.2, 0], [1.2, 0]]})";
// A plate over hole 2 (0, -1.5) held by hole 0 and a screw at (1.8, -1.5); `hole2` adds a plate hole there.
std::string LowPlate(bool hole2, int layer) {
  return fmt::format(
      R"({{"shape": {{"type": "roundedRect", "width": 4.4, "height": 0.8, "cornerRadius": 0.2}}, "x": -0.1, "y": -1.5,
          "layer": {}, "color": "#4DA3E8", "holes": [[-1.7, 0], [1.9, 0]{}]}})",
      layer, hole2 ? ", [0.1, 0]" : "");
}
const char* kLowHoles = R"(, {"x": -1.8, "y": -1.5, "screw": true}, {"x": 1.8, "y": -1.5, "screw": true})";

TEST(RulesModel, PlateOnTwoScrewsSwingsThenFalls) {
  puzzle::LevelData level = Board(kBar);
  puzzle::RulesModel model(level);
  puzzle::State s = model.Initial();
  EXPECT_EQ(s.Pose(0), 0);
  EXPECT_TRUE(model.IsLegal(s, {0, 2}));
  s = model.Apply(s, {0, 2});
  // Hanging on hole 1, the bar now points straight down through (1.2, -1.9) and covers no empty hole.
  EXPECT_EQ(s.Pose(0), 2);
  EXPECT_FALSE(model.Won(s));
  puzzle::MoveEffects fx;
  s = model.Apply(s, {1, 3}, &fx);
  EXPECT_TRUE(model.Won(s));
  EXPECT_EQ(fx.fallen, std::vector<int>{0});
}

TEST(RulesModel, SwungPlateCoversHolesBelowItsScrew) {
  // Hole 4 straight below hole 1: free at the start, covered by the bar once it hangs on hole 1.
  puzzle::LevelData level = Board(kBar, R"(, {"x": 1.2, "y": -1.2})");
  puzzle::RulesModel model(level);
  puzzle::State s = model.Initial();
  EXPECT_TRUE(model.CanEnter(s, 4));
  s = model.Apply(s, {0, 2});
  EXPECT_FALSE(model.CanEnter(s, 4));
  EXPECT_TRUE(model.CanEnter(s, 0));  // the bar swung away from hole 0
}

struct AlignCase {
  const char* name;
  bool firstHasHole, secondHasHole;  // plate holes over hole 2 in the two low plates
  bool canEnter;
};

class AlignmentRule : public testing::TestWithParam<AlignCase> {};

TEST_P(AlignmentRule, EveryCoveringPlateNeedsAHoleThere) {
  const AlignCase& c = GetParam();
  std::string plates = LowPlate(c.firstHasHole, 0);
  if (c.secondHasHole != c.firstHasHole || std::string(c.name).find("Two") != std::string::npos)
    plates += ", " + LowPlate(c.secondHasHole, 1);
  puzzle::LevelData level = Board(plates, kLowHoles);
  puzzle::RulesModel model(level);
  EXPECT_EQ(model.CanEnter(model.Initial(), 2), c.canEnter);
}

INSTANTIATE_TEST_SUITE_P(Table, AlignmentRule,
                         testing::Values(AlignCase{"OnePlateWithoutHole", false, false, false},
                                         AlignCase{"OnePlateWithHole", true, true, true},
                                         AlignCase{"TwoPlatesOneWithoutHole", true, false, false},
                                         AlignCase{"TwoPlatesBothWithHoles", true, true, true}),
                         [](const testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

TEST(RulesModel, ScrewBackInItsHoleHoldsBothAlignedPlatesAgain) {
  // Two plates share the screws of holes 4 (-1.8, -1.5), 5 (1.8, -1.5) and 7 (0.9, -1.5); the
  // lower one also hangs on hole 6. Taking hole 5's screw away leaves both fixed.
  const char* plates =
      R"({"shape": {"type": "roundedRect", "width": 4.4, "height": 0.8, "cornerRadius": 0.2}, "x": 0, "y": -1.5, "layer": 0,
          "color": "#4DA3E8", "holes": [[-1.8, 0], [1.8, 0], [0, 0], [0.9, 0]]},
         {"shape": {"type": "roundedRect", "width": 4.4, "height": 1.6, "cornerRadius": 0.2}, "x": 0, "y": -1.9, "layer": 1,
          "color": "#5CC98B", "holes": [[-1.8, 0.4], [1.8, 0.4], [0, 0.4], [-1.0, -0.4], [0.9, 0.4]]})";
  puzzle::LevelData level =
      Board(plates, R"(, {"x": -1.8, "y": -1.5, "screw": true}, {"x": 1.8, "y": -1.5, "screw": true}, {"x": -1.0, "y": -2.3, "screw": true},
               {"x": 0.9, "y": -1.5, "screw": true})");
  puzzle::RulesModel model(level);
  puzzle::State s = model.Initial();
  puzzle::State moved = model.Apply(s, {5, 2});  // hole 2 (0, -1.5) is aligned on both plates but has no links
  EXPECT_EQ(moved.Pose(0), 0);
  EXPECT_EQ(moved.Pose(1), 0);
  EXPECT_NE(moved.held, s.held);
  puzzle::State back = model.Apply(moved, {2, 5});
  EXPECT_EQ(back.held, s.held) << "both plates take hold of the screw in its old hole again";
}

TEST(RulesModel, HoleEmptyAtSetUpNeverHolds) {
  // Hole 2 lies under the first low plate's plate hole but was empty at set-up: a screw moved there
  // holds nothing, so taking away the plate's two screws drops it.
  puzzle::LevelData level = Board(LowPlate(true, 0), kLowHoles);
  puzzle::RulesModel model(level);
  puzzle::State s = model.Apply(model.Initial(), {0, 2});
  s = model.Apply(s, {4, 0});
  EXPECT_EQ(s.Pose(0), 2) << "hangs on its second link (hole 5) alone";
  s = model.Apply(s, {5, 3});
  EXPECT_EQ(s.Pose(0), puzzle::kFallen);
}

TEST(RulesModel, FallingPlateFreesTheKeyAndOpensTheLock) {
  // Hole 3 holds a locked screw with no plate over it; the bar falls from its hanging pose on
  // hole 0 (x -1.52 .. -0.88) through the key area.
  std::string holes = R"(, {"x": 1.8, "y": -2.6, "screw": true, "lock": true})";
  std::string keys = R"("keys": [{"hole": 4, "x": -1.2, "y": -5, "width": 0.4, "height": 0.6}],)";
  puzzle::LevelData level = Board(kBar, holes, keys);
  puzzle::RulesModel model(level);
  puzzle::State s = model.Initial();
  EXPECT_FALSE(model.CanLift(s, 4));
  EXPECT_FALSE(model.CanEnter(s, 4));
  s = model.Apply(s, {1, 2});
  EXPECT_FALSE(model.CanLift(s, 4));
  puzzle::MoveEffects fx;
  s = model.Apply(s, {0, 1}, &fx);
  EXPECT_EQ(fx.keysFreed, std::vector<int>{0});
  EXPECT_TRUE(model.CanLift(s, 4));
}

TEST(RulesModel, AdsHoleAndLockedHoleTakeNoScrew) {
  std::string holes = R"(, {"x": 1.8, "y": -2.6, "adsHole": true}, {"x": 0, "y": -2.8, "lock": true})";
  std::string keys = R"("keys": [{"hole": 5, "x": 0, "y": -5, "width": 0.4, "height": 0.6}],)";
  puzzle::LevelData level = Board(kBar, holes, keys);
  puzzle::RulesModel model(level);
  EXPECT_FALSE(model.CanEnter(model.Initial(), 4));
  EXPECT_FALSE(model.CanEnter(model.Initial(), 5));
  EXPECT_TRUE(model.CanEnter(model.Initial(), 2));
}

TEST(RulesModel, DefeatTestWhenNoHoleCanTakeAScrew) {
  // The low plate blocks hole 2; hole 3 is the only other empty hole.
  puzzle::LevelData level = Board(LowPlate(false, 0), kLowHoles);
  puzzle::RulesModel model(level);
  puzzle::State s = model.Initial();
  EXPECT_FALSE(model.DefeatTest(s));
  s = model.Apply(s, {1, 3});  // the bar hangs on hole 0 and covers nothing empty; hole 1 is free
  EXPECT_FALSE(model.DefeatTest(s));
  puzzle::State full = s;
  full.screws |= puzzle::HoleBit(1);  // fill the last usable hole by hand
  EXPECT_TRUE(model.DefeatTest(full));
}

TEST(RulesModel, ABoardWithMoreHolesThanAStateHoldsIsRefusedByName) {
  // A board met in play: the level's holes and drilled ones past the limit.
  puzzle::LevelData level = Board(kBar);
  while (level.holes.size() <= size_t(puzzle::kModelHoles)) level.holes.push_back({{2.f, float(level.holes.size()) * 0.1f}});
  try {
    puzzle::RulesModel model(level);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "test.json: 65 holes, the rules model holds 64");
  }
}

TEST(RulesModel, CheckSolutionReportsTheFirstBadMove) {
  puzzle::LevelData level = Board(kBar);
  puzzle::RulesModel model(level);
  EXPECT_EQ(model.CheckSolution({{0, 2}, {1, 3}}), "");
  EXPECT_NE(model.CheckSolution({{2, 3}}).find("move 0: hole 2 has no screw"), std::string::npos);
  EXPECT_NE(model.CheckSolution({{0, 2}}).find("1 plates are left"), std::string::npos);
  EXPECT_NE(model.CheckSolution({{0, 9}}).find("outside 0..3"), std::string::npos);
}

}  // namespace
