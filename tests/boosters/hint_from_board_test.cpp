// The hint from the board as it stands, in the real game scene on a shipped level: at the start
// the picture is the recorded solution; after moves played by taps it is the board as it stands
// with the outlook's moves, and tapping those moves wins the level.
#include "boosters/popup_show_hint.h"
#include "puzzle/board_outlook.h"
#include "puzzle/rules_model.h"
#include "puzzle/solver.h"
#include "tests/puzzle/board_fixture.h"
#include "tests/screens/screen_shots.h"

namespace boltfall::test {
namespace {

constexpr int kLevel = 9;  // normal/010

class HintFromBoardTest : public BoardFixture {
 protected:
  void SetUp() override {
    data = puzzle::LoadLevelFile(SourceDir() + "/data/levels/normal/010.json", "normal/010.json");
    ReachLevel(kLevel);
    OpenRoot(SourceDir() + "/data/levels", {puzzle::LevelList::Normal, kLevel});
  }
  PopupShowHint& showHint() { return *dynamic_cast<PopupShowHint*>(form().popupShowHint.get()); }
  // Asks for the hint and runs frames until its picture is up.
  bool PictureUp() {
    form().OpenPopupShowHint();
    return FramesUntil([&] { return showHint().hintImg->gameObject().activeInHierarchy(); });
  }
  // Moves of the rules model off the recorded path that keep the level winnable.
  std::vector<puzzle::MoveData> Detour(int count) {
    const puzzle::RulesModel model(data);
    puzzle::State s = model.Initial();
    std::vector<puzzle::MoveData> out, legal;
    for (int i = 0; i < count; ++i) {
      model.LegalMoves(s, legal);
      for (const puzzle::MoveData& m : legal) {
        puzzle::MoveEffects effects;
        const puzzle::State next = model.Apply(s, m, &effects);
        if (effects.ambiguous || m == data.solution[size_t(i)]) continue;
        if (puzzle::SolveFrom(model, next).status != puzzle::SolveStatus::Solved) continue;
        out.push_back(m);
        s = next;
        break;
      }
    }
    return out;
  }
  puzzle::LevelData data;
};

TEST_F(HintFromBoardTest, AtTheStartThePictureIsTheRecordedSolution) {
  Seconds(1);
  ASSERT_TRUE(PictureUp());
  EXPECT_EQ(showHint().hintImg->sprite, showHint().allHints->At(kLevel));
  EXPECT_EQ(showHint().shownMoves, data.solution);
}

TEST_F(HintFromBoardTest, PartwayThroughThePictureShowsMovesFromTheBoardThatWinWhenTapped) {
  const std::vector<puzzle::MoveData> detour = Detour(2);
  ASSERT_EQ(detour.size(), 2u) << "no winnable detour from the recorded solution";
  for (const puzzle::MoveData& m : detour) Move(m.from, m.to);
  ASSERT_TRUE(PictureUp()) << "no picture of the board as it stands";
  const std::vector<puzzle::MoveData> moves = showHint().shownMoves;
  ASSERT_FALSE(moves.empty());
  screentest::Shot(engine, "hint_from_board");
  EXPECT_NE(showHint().hintImg->sprite, showHint().allHints->At(kLevel));
  showHint().Close();
  for (const puzzle::MoveData& m : moves) Move(m.from, m.to);
  Seconds(2);
  EXPECT_EQ(manager().outcome, LevelOutcome::Won) << manager().ironLeft << " plates left after the hint's "
                                                  << moves.size() << " moves";
}

// Headless (frames faster than real time) the outlook and the picture do their work in the frame
// that needs it: the picture of the board is up on the frame the hint is asked for.
TEST_F(HintFromBoardTest, HeadlessThePictureOfTheBoardIsUpOnTheFrameItIsAskedFor) {
  engine.SetWorkInFrame(true);
  const std::vector<puzzle::MoveData> detour = Detour(1);
  ASSERT_EQ(detour.size(), 1u) << "no winnable detour from the recorded solution";
  Move(detour[0].from, detour[0].to);
  ASSERT_TRUE(FramesUntil([] { return BoardOutlook::Ins().Current() != nullptr; })) << "the outlook did not answer";
  form().OpenPopupShowHint();
  EXPECT_TRUE(showHint().hintImg->gameObject().activeInHierarchy());
  EXPECT_FALSE(showHint().shownMoves.empty());
  EXPECT_NE(showHint().hintImg->sprite, showHint().allHints->At(kLevel));
}

}  // namespace
}  // namespace boltfall::test
