// The defeat test and the defeat check routine, driven through real frames: the 3 s grace, the
// 5 s countdown, calling it off, pausing it, and super-hard mode.
#include "game/game_manager.h"
#include "tests/puzzle/board_fixture.h"

namespace boltfall::test {
namespace {

// Both screws hold one plate that covers the only empty hole without a hole of its own there.
std::string StuckLevel(bool plateHoleOverEmpty) {
  const std::string holes = plateHoleOverEmpty ? "[[-1.2, 0], [0.5, 0], [1.2, 0]]" : "[[-1.2, 0], [1.2, 0]]";
  return LevelJson(
      "[{\"x\": -1.2, \"y\": 0.5, \"screw\": true}, {\"x\": 1.2, \"y\": 0.5, \"screw\": true},"
      " {\"x\": 0.5, \"y\": 0.5}]",
      {Capsule(0, 0.5f, 3.04f, 0, 0, holes)});
}

class DefeatCheckTest : public BoardFixture {
 protected:
  void SetUp() override { Open({StuckLevel(false), StuckLevel(true)}); }
  bool CountdownShown() { return manager().countText->gameObject().activeSelf(); }
  // Runs until this many seconds after the level was loaded (the fade-in already took some).
  void At(float secondsSinceLoad) { Seconds(secondsSinceLoad - manager().duration); }
  // Lets the empty hole free: the plate leaves the board.
  void FreeTheHole() { iron(0).gameObject().SetActive(false); }
};

TEST_F(DefeatCheckTest, AHoleUnderAPlateWithoutAHoleThereIsStuckAndWithOneItIsNot) {
  EXPECT_TRUE(level().CheckDefeatCondition());
  record().isSuperHard = true;
  EXPECT_FALSE(level().CheckDefeatCondition()) << "super-hard levels are lost by their timer only";
}

TEST_F(DefeatCheckTest, GraceThenAFiveSecondCountdownThenTheLoss) {
  At(2.9f);
  EXPECT_TRUE(level().isDefeatChecked);
  EXPECT_FALSE(CountdownShown());
  At(3.1f);
  ASSERT_TRUE(CountdownShown());
  EXPECT_EQ(manager().countText->text, "5");
  At(4.7f);
  EXPECT_EQ(manager().countText->text, "3");
  At(7.8f);
  EXPECT_EQ(manager().outcome, LevelOutcome::None);
  At(8.2f);
  EXPECT_EQ(manager().outcome, LevelOutcome::Lost);
  EXPECT_FALSE(CountdownShown());
  EXPECT_EQ(GameManager::Ins().state, GameState::FINISH);
  EXPECT_EQ(record().timeRetry, 1);
}

TEST_F(DefeatCheckTest, ABoardFreedDuringTheGraceShowsNoCountdown) {
  At(1);
  FreeTheHole();
  At(4);
  EXPECT_FALSE(level().isDefeatChecked);
  EXPECT_FALSE(CountdownShown());
  Seconds(6);
  EXPECT_EQ(manager().outcome, LevelOutcome::None);
}

TEST_F(DefeatCheckTest, ABoardFreedDuringTheCountdownHidesItAndCallsTheLossOff) {
  At(4);
  ASSERT_TRUE(CountdownShown());
  FreeTheHole();
  Frames(2);
  EXPECT_FALSE(CountdownShown());
  EXPECT_FALSE(manager().countTween.IsActive());
  EXPECT_FALSE(level().isDefeatChecked);
  Seconds(6);
  EXPECT_EQ(manager().outcome, LevelOutcome::None);
}

TEST_F(DefeatCheckTest, APopupDuringTheCountdownPausesItAndTheLossComesAfterTheResume) {
  At(4);  // 1 s into the countdown
  form().PauseGame();
  At(10);
  EXPECT_EQ(manager().outcome, LevelOutcome::None);
  EXPECT_TRUE(CountdownShown());
  form().ResumeGame();
  At(14.3f);  // 0.5 s gate plus the 4 s left
  EXPECT_EQ(manager().outcome, LevelOutcome::None);
  At(14.8f);
  EXPECT_EQ(manager().outcome, LevelOutcome::Lost);
}

TEST_F(DefeatCheckTest, APopupDuringTheGraceKeepsTheCheckGoingWhateverTheBoardShows) {
  At(1);
  form().PauseGame();
  FreeTheHole();
  At(3.2f);
  EXPECT_TRUE(level().isDefeatChecked);
  EXPECT_TRUE(CountdownShown()) << "the countdown starts at the grace deadline, not paused";
}

class DefeatCheckAlignedTest : public BoardFixture {
 protected:
  void SetUp() override { Open({StuckLevel(false), StuckLevel(true)}, 1); }
};

TEST_F(DefeatCheckAlignedTest, APlateHoleOverTheEmptyHoleMeansAScrewCouldGoThere) {
  EXPECT_FALSE(level().CheckDefeatCondition());
  Seconds(4);
  EXPECT_FALSE(level().isDefeatChecked);
}

}  // namespace
}  // namespace boltfall::test
