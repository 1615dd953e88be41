// A level opened directly (the command line's level runs): the mode follows its list, and a run
// whose frames end before the level is won or lost says so.
#include "scenes/game_scene_run.h"

#include "puzzle/board_outlook.h"
#include "runtime/core/log.h"
#include "runtime/ui/ui_text.h"
#include "screens/no_way_out.h"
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

// When a headless run of the same taps saw what, frame numbers of the run.
struct LossFrames {
  int proof = -1;      // the outlook has proven the board lost
  int noWayOut = -1;   // the restart button pulses, "no way out" shows
  int countdown = -1;  // the countdown shows
  int lost = -1;       // the level is lost
  bool searchAcrossFrames = false;  // a search was still running at the end of a frame
  bool operator==(const LossFrames&) const = default;
};

// normal/005's board with its key aside, the key missed (holes 0 and 1 stay free), played by taps at fixed frames, each
// frame after a real-time pause of pauseMillis (a slower machine).
class ProvenLossRunTest : public BoardFixture {
 protected:
  rt::LogCapture log_;  // the game's log stays out of the test's output
  LossFrames MissTheKeyAside(int pauseMillis) {
    ReachLevel(4);
    OpenInShippedPlace(KeyAsideLevelFile(), 4);
    auto at = [&](int i) { return engine.camera().WorldToScreenPoint(hole(i).transform().position().xy()); };
    LevelRunOptions run;
    run.maxFrames = 60 * 20;
    run.settleFrames = 0;
    run.taps = {{0, at(0)}, {5, at(4)}, {100, at(1)}, {105, at(5)}};
    const NoWayOut& watch = *form().restartBtn->transform().parent()->gameObject().GetComponent<NoWayOut>();
    LossFrames seen;
    int frame = 0;
    run.beforeFrame = [&] { std::this_thread::sleep_for(std::chrono::milliseconds(pauseMillis)); };
    run.afterFrame = [&] {
      const BoardOutlook& outlook = BoardOutlook::Ins();
      if (seen.proof < 0 && outlook.NoWayOut()) seen.proof = frame;
      if (seen.noWayOut < 0 && watch.Showing()) seen.noWayOut = frame;
      if (seen.countdown < 0 && manager().countText->gameObject().activeSelf()) seen.countdown = frame;
      seen.searchAcrossFrames |= outlook.Searching();
      ++frame;
    };
    const LevelRunResult result = RunLevel(engine, run);
    if (result.outcome == LevelOutcome::Lost) seen.lost = result.frames;
    return seen;
  }
};

// Headless, frames run faster than real time: the outlook searches a board in the frame it reads
// it, so the same taps prove the board lost, say so, count down and lose on the same frames every
// run, however long each frame takes.
TEST_F(ProvenLossRunTest, TheSameTapsLoseOnTheSameFramesEveryRun) {
  engine.SetWorkInFrame(true);
  const LossFrames fast = MissTheKeyAside(0);
  ASSERT_GE(fast.proof, 0) << "the board was not proven lost";
  EXPECT_GE(fast.noWayOut, fast.proof);
  EXPECT_GT(fast.countdown, fast.proof);
  EXPECT_GT(fast.lost, fast.countdown);
  EXPECT_FALSE(fast.searchAcrossFrames) << "a search ran on while frames went by";
  const LossFrames slow = MissTheKeyAside(1);
  EXPECT_EQ(slow, fast) << "proof " << slow.proof << " vs " << fast.proof << ", no way out " << slow.noWayOut
                        << " vs " << fast.noWayOut << ", countdown " << slow.countdown
                        << " vs " << fast.countdown << ", lost " << slow.lost << " vs " << fast.lost;
}

}  // namespace
}  // namespace boltfall::test
