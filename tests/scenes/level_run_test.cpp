// A level opened directly (the command line's level runs): the mode follows its list, and a run
// whose frames end before the level is won or lost says so.
#include "scenes/game_scene_run.h"

#include "runtime/ui/ui_text.h"
#include "tests/puzzle/board_fixture.h"

namespace boltfall::test {
namespace {

class LevelRunTest : public BoardFixture {};

TEST_F(LevelRunTest, ASuperHardLevelPlaysInItsTimedModeAndANormalOneDoesNot) {
  struct Case {
    puzzle::LevelList list;
    bool superHard;
    const char* label;
  };
  for (const Case& c : {Case{puzzle::LevelList::Normal, false, "LEVEL 1"},
                        Case{puzzle::LevelList::SuperHard, true, "SUPER HARD"}}) {
    SCOPED_TRACE(puzzle::LevelListFolder(c.list));
    OpenRoot(SourceDir() + "/data/levels", {c.list, 0});
    EXPECT_EQ(record().isSuperHard, c.superHard);
    EXPECT_EQ(form().levelText->text, c.label);
    EXPECT_EQ(form().superHardCount->activeInHierarchy(), c.superHard);
    const int before = form().currentSuperHardTime;
    Seconds(2);
    if (c.superHard) {
      EXPECT_GT(before, 0) << "no time limit";
      EXPECT_LT(form().currentSuperHardTime, before) << "the timer does not run";
    }
  }
}

TEST_F(LevelRunTest, FramesRunningOutBeforeAnOutcomeIsUnfinished) {
  OpenRoot(SourceDir() + "/data/levels", {puzzle::LevelList::Normal, 0});
  LevelRunOptions run;
  run.maxFrames = 30;  // no taps: nothing can happen on the board in half a second
  const LevelRunResult result = RunLevel(engine, run);
  EXPECT_EQ(result.outcome, LevelOutcome::None);
  EXPECT_EQ(result.frames, run.maxFrames);
  const LevelRunVerdict verdict = VerdictOf(result.outcome);
  EXPECT_STREQ(verdict.word, "unfinished");
  EXPECT_NE(verdict.exitStatus, VerdictOf(LevelOutcome::Lost).exitStatus);
  EXPECT_NE(verdict.exitStatus, VerdictOf(LevelOutcome::Won).exitStatus);
  EXPECT_NE(verdict.exitStatus, 2) << "2 is a bad command line";
}

}  // namespace
}  // namespace boltfall::test
