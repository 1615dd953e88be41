// A random sequence of moves that the rules model says runs out of moves loses in the real game
// too: the model's losses, which the depth measures count, are the game's.
#include "scenes/game_scene_run.h"
#include "tests/puzzle/board_fixture.h"
#include "tools/lib/difficulty.h"

namespace boltfall::test {
namespace {

// The index counts from zero and the test's name shows it one higher: Hard 9 runs as the case
// ending in _10.
struct LosingCase {
  puzzle::LevelList list;
  int index;
  uint64_t seed;
};

class ModelLossReplayTest : public BoardFixture, public ::testing::WithParamInterface<LosingCase> {};

TEST_P(ModelLossReplayTest, TheGameDeclaresTheLossTheModelPredicts) {
  const LosingCase c = GetParam();
  const std::string source = std::string(puzzle::LevelListFolder(c.list)) + "/" + puzzle::LevelFileName(c.index);
  const puzzle::LevelData data = puzzle::LoadLevelFile(SourceDir() + "/data/levels/" + source, source);
  const puzzle::RulesModel model(data);
  const std::vector<puzzle::MoveData> moves = tools::LosingPlayout(model, c.seed);
  // An empty list means this seed led to no loss, so there is nothing to replay; the test stops
  // here rather than open the game. A changed level may need another seed.
  ASSERT_FALSE(moves.empty()) << source << ": random play never ran out of moves";
  // The game opens the same folder, list and index the model's data was read from, so the moves'
  // hole numbers mean the same on both sides.
  OpenRoot(SourceDir() + "/data/levels", {c.list, c.index});
  LevelRunOptions run;
  // The run holds a pointer to the moves, so the list has to live until RunLevel returns.
  run.solution = &moves;
  run.settleFrames = 0;
  const LevelRunResult result = RunLevel(engine, run);
  // A win or an undecided run fails as well.
  EXPECT_EQ(result.outcome, LevelOutcome::Lost) << source << " after " << moves.size() << " moves, " << result.frames
                                                << " frames";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ModelLossReplayTest,
                         ::testing::Values(LosingCase{puzzle::LevelList::Hard, 9, 3}, LosingCase{puzzle::LevelList::Hard, 29, 5},
                                           LosingCase{puzzle::LevelList::Challenge, 5, 7},
                                           LosingCase{puzzle::LevelList::SuperHard, 3, 11}),
                         [](const auto& info) {
                           return std::string(puzzle::LevelListFolder(info.param.list)) + "_" +
                                  std::to_string(info.param.index + 1);
                         });

}  // namespace
}  // namespace boltfall::test
