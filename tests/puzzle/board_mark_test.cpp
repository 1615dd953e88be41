// The board's mark against the board itself: shipped levels' solutions replayed at a quick pace
// (screws move, plates fall, keys fly and open locks), and on every frame a board that changed
// has a new mark, and the outlook's kept signature, while the mark it was built at stands, is the
// one built afresh.
#include "puzzle/board_outlook.h"
#include "scenes/game_scene_run.h"
#include "tests/puzzle/board_fixture.h"
#include "tests/puzzle/replay_spread.h"

namespace boltfall::test {
namespace {

class BoardMarkReplayTest : public ReplayCheck {};

TEST_P(BoardMarkReplayTest, AKeptSignatureIsTheFreshOneOnEveryFrame) {
  std::vector<int> lastBoard;
  Level::BoardMark lastMark;
  const Level* lastLevel = nullptr;
  int boardChanges = 0, stillMarks = 0, movedMarks = 0, compared = 0;
  Replay([&](int frame) {
    const Level& now = level();
    const std::vector<int> board = BoardSignature(now);
    const Level::BoardMark mark = now.CurrentBoardMark();
    if (lastLevel == &now) {
      if (board != lastBoard) {
        ++boardChanges;
        ASSERT_NE(mark, lastMark) << source << " frame " << frame << ": the board changed under a mark that stayed";
      }
      ++(mark == lastMark ? stillMarks : movedMarks);
    }
    lastLevel = &now;
    lastBoard = board;
    lastMark = mark;
    const BoardOutlook& outlook = BoardOutlook::Ins();
    if (outlook.KeptMark() && *outlook.KeptMark() == mark) {
      ASSERT_EQ(outlook.KeptSignature(), board) << source << " frame " << frame;
      ++compared;
    }
  });
  EXPECT_GT(boardChanges, 0) << source << ": the board never changed";
  EXPECT_GT(compared, 0) << source << ": the outlook's signature was never compared";
  EXPECT_GT(stillMarks, movedMarks) << source << ": the mark moves on most frames, so the signature is built on most";
}

INSTANTIATE_TEST_SUITE_P(Spread, BoardMarkReplayTest, kReplaySpread, ShippedLevelName);

}  // namespace
}  // namespace boltfall::test
