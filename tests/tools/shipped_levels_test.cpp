// Every shipped level loads and passes the geometric checks, and its recorded solution wins under the rules model without
// boosters; the special levels keep the promises the game screen relies on.
#include "puzzle/level_data.h"
#include "puzzle/level_geometry.h"
#include "tools/lib/level_plan.h"
#include "tools/lib/level_writer.h"
#include "puzzle/rules_model.h"
#include "puzzle/solver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using puzzle::LevelList;

const std::string kRoot = std::string(BOLTFALL_SOURCE_DIR) + "/data/levels";

class ShippedList : public testing::TestWithParam<LevelList> {};

TEST_P(ShippedList, EveryRecordedSolutionWins) {
  std::vector<puzzle::LevelData> levels = puzzle::LoadLevelList(kRoot, GetParam());
  EXPECT_EQ(int(levels.size()), tools::PlannedCount(GetParam()));
  for (const puzzle::LevelData& level : levels) {
    EXPECT_NO_THROW(puzzle::CheckLevelGeometry(level)) << level.source;
    // Not even within the slack the loader allows does a plate start past the board's edge.
    for (size_t p = 0; p < level.plates.size(); ++p)
      EXPECT_LE(puzzle::PlateReachPastBoard(level.board, level.plates[p]), 0.f) << level.source << " plate " << p;
    puzzle::RulesModel model(level);
    ASSERT_FALSE(level.solution.empty()) << level.source;
    EXPECT_EQ(model.CheckSolution(level.solution), "") << level.source;
    // Every step of the recorded solution is one physics agrees on.
    puzzle::State s = model.Initial();
    std::vector<char> rescued(level.rescue.keys.size(), 0);
    for (const auto& m : level.solution) {
      puzzle::MoveEffects fx;
      s = model.Apply(s, m, &fx);
      EXPECT_FALSE(fx.ambiguous) << level.source;
      for (int k : fx.rescueFreed) rescued[size_t(k)] = 1;
    }
    for (size_t k = 0; k < rescued.size(); ++k) EXPECT_TRUE(rescued[k]) << level.source << " rescue key " << k;
    // Files are in the writer's form, so the loader and writer agree on every field and a
    // regenerated list diffs cleanly.
    std::ifstream in(kRoot + "/" + level.source);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), tools::LevelToJson(level)) << level.source;
    if (GetParam() == LevelList::SuperHard) {
      EXPECT_GE(level.superHardTime, int(level.solution.size()) * tools::kSuperHardSecondsPerMove) << level.source;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(All, ShippedList,
                         testing::Values(LevelList::Normal, LevelList::Hard, LevelList::Challenge, LevelList::SuperHard),
                         [](const testing::TestParamInfo<LevelList>& info) {
                           return std::string(puzzle::LevelListFolder(info.param));
                         });

TEST(ShippedLevels, EverySuperHardCardHasABoardOfItsOwn) {
  std::ifstream in(std::string(BOLTFALL_SOURCE_DIR) + "/data/catalogue.json");
  const nlohmann::json catalogue = nlohmann::json::parse(in);
  const auto boards = puzzle::LoadLevelList(kRoot, LevelList::SuperHard);
  EXPECT_EQ(boards.size(), catalogue.at("superHardCards").size());
  for (size_t a = 0; a < boards.size(); ++a)
    for (size_t b = a + 1; b < boards.size(); ++b)
      EXPECT_NE(tools::LevelToJson(boards[a]), tools::LevelToJson(boards[b])) << boards[a].source << " " << boards[b].source;
}

TEST(ShippedLevels, FirstLevelTeachesOneMoveIntoTheFirstEmptyHole) {
  puzzle::LevelData level = puzzle::LoadLevelFile(kRoot + "/normal/001.json");
  puzzle::RulesModel model(level);
  EXPECT_LE(level.solution.size(), 2u);
  // The tutorial points at the first screw and the first empty hole: that move must be allowed.
  int firstScrew = -1, firstEmpty = -1;
  for (size_t h = 0; h < level.holes.size(); ++h) {
    if (level.holes[h].hasScrew && firstScrew < 0) firstScrew = int(h);
    if (!level.holes[h].hasScrew && firstEmpty < 0) firstEmpty = int(h);
  }
  EXPECT_TRUE(model.IsLegal(model.Initial(), {firstScrew, firstEmpty}));
}

TEST(ShippedLevels, SecondLevelHasRoomForTheTutorialDrill) {
  // The drill needs a 0.2 m circle clear of plates and holes whose rim lies on the board.
  constexpr float kDrillRadius = 0.2f;
  puzzle::LevelData level = puzzle::LoadLevelFile(kRoot + "/normal/002.json");
  int spots = 0;
  for (float x = -2.5f; x <= 2.5f; x += 0.1f)
    for (float y = -3.4f; y <= 3.4f; y += 0.1f) {
      rt::Vec2 p{x, y};
      bool clear = std::fabs(x) + kDrillRadius < level.board.width / 2 - level.board.cornerRadius &&
                   std::fabs(y) + kDrillRadius < level.board.height / 2 - level.board.cornerRadius;
      for (const auto& h : level.holes) clear &= rt::Vec2::Distance(p, h.position) > kDrillRadius + puzzle::kHoleRadius;
      for (const auto& plate : level.plates)
        clear &= puzzle::SignedDistance(puzzle::PlateOutline(plate), puzzle::ToLocal(puzzle::InitialPose(plate), p)) > kDrillRadius;
      spots += clear;
    }
  EXPECT_GT(spots, 100);
}

TEST(ShippedLevels, FourthLevelStaysSolvableWhicheverScrewTheTutorialRemoves) {
  puzzle::LevelData level = puzzle::LoadLevelFile(kRoot + "/normal/004.json");
  puzzle::RulesModel model(level);
  size_t plain = puzzle::Solve(model).moves.size();
  size_t best = plain;
  int removable = 0;
  for (size_t h = 0; h < level.holes.size(); ++h) {
    if (!model.CanLift(model.Initial(), int(h))) continue;
    ++removable;
    puzzle::SolveResult r = puzzle::SolveFrom(model, model.RemoveScrew(model.Initial(), int(h)));
    ASSERT_EQ(r.status, puzzle::SolveStatus::Solved) << "after removing the screw of hole " << h;
    best = std::min(best, r.moves.size());
  }
  EXPECT_GT(removable, 3);
  EXPECT_LT(best, plain) << "the remover shortens the level";
}

}  // namespace

namespace {

TEST(ShippedLevels, HardLevelsAreBoardsOfTheirOwn) {
  auto normal = puzzle::LoadLevelList(kRoot, LevelList::Normal), hard = puzzle::LoadLevelList(kRoot, LevelList::Hard);
  ASSERT_EQ(hard.size(), normal.size());
  for (size_t i = 0; i < hard.size(); ++i) {
    bool samePlates = hard[i].plates.size() == normal[i].plates.size();
    for (size_t p = 0; samePlates && p < hard[i].plates.size(); ++p)
      samePlates = hard[i].plates[p].position == normal[i].plates[p].position && hard[i].plates[p].holes == normal[i].plates[p].holes;
    EXPECT_FALSE(samePlates) << hard[i].source << " has the plates of " << normal[i].source;
  }
}

}  // namespace
