// Every shipped level's recorded solution, replayed as taps through the real game, wins.
#include <filesystem>

#include "runtime/render/art_image.h"
#include "scenes/game_scene_run.h"
#include "tests/puzzle/board_fixture.h"
#include "tests/puzzle/replay_spread.h"

namespace boltfall::test {
namespace {

#ifdef __SANITIZE_ADDRESS__
// Under the sanitizers a replay is many times slower: every level of each list is replayed by the
// normal build, and this build replays the first ten of each list and every fifth one after.
constexpr bool Replayed(int index) { return index < 10 || index % 5 == 0; }
#else
constexpr bool Replayed(int) { return true; }
#endif

std::vector<ShippedLevel> ShippedLevels() {
  std::vector<ShippedLevel> out;
  const std::filesystem::path root = SourceDir() + "/data/levels";
  for (puzzle::LevelList list : {puzzle::LevelList::Normal, puzzle::LevelList::Hard, puzzle::LevelList::Challenge,
                                 puzzle::LevelList::SuperHard})
    for (int i = 0; std::filesystem::exists(root / puzzle::LevelListFolder(list) / puzzle::LevelFileName(i)); ++i)
      if (Replayed(i)) out.push_back({list, i});
  return out;
}

// A replay shows and reads no picture. Painting off lasts for the process, so only a process
// that runs this one test (as ctest runs each) turns it off: no later test sees clear pictures.
void PaintNothingWhenAlone() {
  if (::testing::UnitTest::GetInstance()->test_to_run_count() == 1) rt::StopPaintingArt();
}

class SolutionReplayTest : public BoardFixture, public ::testing::WithParamInterface<ShippedLevel> {
 protected:
  void SetUp() override { PaintNothingWhenAlone(); }
};

TEST_P(SolutionReplayTest, TheRecordedSolutionWins) {
  const ShippedLevel shipped = GetParam();
  const std::string source = std::string(puzzle::LevelListFolder(shipped.list)) + "/" + puzzle::LevelFileName(shipped.index);
  const puzzle::LevelData data = puzzle::LoadLevelFile(SourceDir() + "/data/levels/" + source, source);
  ASSERT_FALSE(data.solution.empty()) << source << " has no recorded solution";
  OpenRoot(SourceDir() + "/data/levels", {shipped.list, shipped.index});
  LevelRunOptions run;
  run.solution = &data.solution;
  run.settleFrames = 0;
  const LevelRunResult result = RunLevel(engine, run);
  EXPECT_EQ(result.outcome, LevelOutcome::Won) << source << " after " << result.frames << " frames, "
                                               << manager().ironLeft << " plates left";
}

// A quick player: a move every half second whatever the plates do, a refused move tried again.
// The validator plays every level so; here a spread that swings plates and sends keys.
class QuickPaceReplayTest : public BoardFixture, public ::testing::WithParamInterface<ShippedLevel> {
 protected:
  void SetUp() override { PaintNothingWhenAlone(); }
};

TEST_P(QuickPaceReplayTest, TheRecordedSolutionWinsAtAMoveEveryHalfSecond) {
  const ShippedLevel shipped = GetParam();
  const std::string source = std::string(puzzle::LevelListFolder(shipped.list)) + "/" + puzzle::LevelFileName(shipped.index);
  const puzzle::LevelData data = puzzle::LoadLevelFile(SourceDir() + "/data/levels/" + source, source);
  OpenRoot(SourceDir() + "/data/levels", {shipped.list, shipped.index});
  LevelRunOptions run;
  run.solution = &data.solution;
  run.paceFrames = 30;
  run.settleFrames = 0;
  const LevelRunResult result = RunLevel(engine, run);
  EXPECT_EQ(result.outcome, LevelOutcome::Won) << source << " after " << result.frames << " frames, " << result.retries
                                               << " moves retried, " << manager().ironLeft << " plates left";
  // Half a second a move, retries aside: well under the waiting pace.
  EXPECT_LE(result.frames, 30 * int(data.solution.size()) + 6 * result.retries + 120) << source;
}

INSTANTIATE_TEST_SUITE_P(Spread, QuickPaceReplayTest,
                         ::testing::Values(ShippedLevel{puzzle::LevelList::Normal, 4}, ShippedLevel{puzzle::LevelList::Normal, 67},
                                           ShippedLevel{puzzle::LevelList::Hard, 25},
                                           ShippedLevel{puzzle::LevelList::Challenge, 0},
                                           ShippedLevel{puzzle::LevelList::SuperHard, 10}),
                         ShippedLevelName);

INSTANTIATE_TEST_SUITE_P(Shipped, SolutionReplayTest, ::testing::ValuesIn(ShippedLevels()), ShippedLevelName);

}  // namespace
}  // namespace boltfall::test
