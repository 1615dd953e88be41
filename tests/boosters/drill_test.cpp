// Drill mode on a real board: which taps may cut a hole (clearance from plates and holes, the
// whole rim on the board), the hole drilled and confirmed on the tap's frame, the new hole that
// never holds a plate but counts as a free hole, and the defeat check after drilling.
#include "boosters/booster_drill.h"
#include "puzzle/flinker.h"
#include "tests/boosters/booster_fixture.h"
#include "tests/screens/outlined_boards.h"

namespace boltfall::test {
namespace {

class DrillTest : public BoosterFixture {
 protected:
  void SetUp() override { OpenBoard({TwoScrewLevel(), StuckLevel()}, level_); }
  int level_ = 0;
};

struct RefusedTap {
  const char* why;
  rt::Vec2 at;
};

TEST_F(DrillTest, TapsTooCloseToAPlateOrAHoleOrOverTheBoardsEdgeAreRefusedAndTheModeStays) {
  // TwoScrewLevel: plate from y 0.18 to 0.82 over x -1.52..1.52; free holes at (+-1.2, -1.5) with
  // 0.25 tap areas; board 5.4 x 7.2 round the origin.
  const RefusedTap refused[] = {
      {"0.15 from a hole's tap area", {-1.2f + 0.25f + 0.15f, -1.5f}},
      {"0.15 below the plate", {0, 0.18f - 0.15f}},
      {"on the plate", {0, 0.5f}},
      {"rim over the right edge", {2.7f - 0.15f, -2.5f}},
      {"rim over the bottom edge", {0, -3.6f + 0.1f}},
  };
  EnterDrillMode();
  for (const RefusedTap& tap : refused) {
    EXPECT_FALSE(play().CanDrillAt(tap.at)) << tap.why;
    TapWorld(tap.at);
    EXPECT_EQ(level().holes.size(), 4u) << tap.why;
    EXPECT_TRUE(play().isDrillHole) << tap.why;
    EXPECT_FALSE(play().holeDrill) << tap.why;
  }
  EXPECT_TRUE(play().CanDrillAt({0, -2.5f})) << "clear of everything";
  EXPECT_TRUE(play().CanDrillAt({-1.2f + 0.25f + 0.21f, -1.5f})) << "just clear of the tap area";
}

TEST_F(DrillTest, AValidTapDrillsAndConfirmsTheHoleOnTheSameFrame) {
  EnterDrillMode();
  PressWorld({0, -2.5f});
  ASSERT_EQ(level().holes.size(), 5u);
  Hole& drilled = hole(4);
  EXPECT_FALSE(play().isDrillHole);
  EXPECT_FALSE(play().isComfirm);
  EXPECT_FALSE(play().holeDrill);
  EXPECT_FALSE(play().holeSquareDrill);
  EXPECT_NEAR(drilled.transform().position().x, 0, 1e-4);
  EXPECT_NEAR(drilled.transform().position().y, -2.5f, 1e-4);
  EXPECT_FALSE(drilled.hasScrew || drilled.hasLock || drilled.hasAdsHole);
  ASSERT_TRUE(drilled.screw) << "the hole's own screw object is spawned, hidden";
  EXPECT_FALSE(drilled.screw->gameObject().activeSelf());
  EXPECT_EQ(drilled.holeRend->material, level().currentBackMaterial) << "back-skin material";
  EXPECT_EQ(drilled.transform().parent(), &level().transform());
  EXPECT_FALSE(level().square->gameObject().GetComponent<Flinker>()->enabled()) << "the board stops flashing";
  // The cut-out lies in the board.
  int cutOuts = 0;
  for (rt::Transform* child : level().square->children()) cutOuts += child->gameObject().name == "HoleInSquare";
  EXPECT_EQ(cutOuts, 1);
  // Back to normal play: the next tap lifts a screw.
  TapHole(0);
  EXPECT_TRUE(play().isClick);
}

TEST_F(DrillTest, AScrewMovedIntoTheDrilledHoleNeverHoldsThePlate) {
  EnterDrillMode();
  PressWorld({0, -2.5f});
  Frames(1);
  ASSERT_EQ(level().holes.size(), 5u);
  Move(0, 4);
  EXPECT_TRUE(hole(4).hasScrew);
  EXPECT_EQ(iron(0).HoleHasScrew(), 1) << "held by the right screw only";
  Move(1, 0);
  Seconds(2);
  EXPECT_EQ(manager().ironLeft, 0) << "with the other screw gone the plate falls and is counted";
  EXPECT_EQ(manager().outcome, LevelOutcome::Won);
}

TEST_F(DrillTest, APendingHoleMovesWithTheNextTapOrIsCancelledWithTheDrillStillSpent) {
  EnterDrillMode();
  play().DrillHole({0, -2.5f});  // drilled outside the frame's handling: pending until it runs
  ASSERT_TRUE(play().holeDrill && play().holeSquareDrill);
  rt::Ref<rt::GameObject> pending = play().holeDrill;
  play().RemoveDrillHole({1, -2.8f});
  EXPECT_NEAR(pending->transform().position().x, 1, 1e-4);
  EXPECT_NEAR(play().holeSquareDrill->transform().position().y, -2.8f, 1e-4);
  play().ResetHoleDrill();
  EXPECT_FALSE(play().holeDrill || play().holeSquareDrill);
  Frames(1);
  EXPECT_FALSE(pending) << "destroyed";
  EXPECT_EQ(level().holes.size(), 4u);
  EXPECT_TRUE(play().isDrillHole) << "the mode waits for a new tap";
  PressWorld({0, -2.5f});
  EXPECT_EQ(level().holes.size(), 5u);
}

class DrillOnAStuckBoardTest : public DrillTest {
 protected:
  DrillOnAStuckBoardTest() { level_ = 1; }
  void At(float secondsSinceLoad) { Seconds(secondsSinceLoad - manager().duration); }
};

TEST_F(DrillOnAStuckBoardTest, TheDrilledHoleCountsAsAFreeHoleAndCallsTheDefeatOff) {
  ASSERT_TRUE(level().CheckDefeatCondition());
  At(3.5f);
  ASSERT_TRUE(CountdownShown());
  EnterDrillMode();
  Seconds(0.5f);
  PressWorld({0, -2.5f});
  EXPECT_FALSE(level().isDefeatChecked);
  EXPECT_FALSE(level().CheckDefeatCondition()) << "the new hole is free";
  Seconds(0.2f);
  EXPECT_FALSE(CountdownShown());
  Seconds(8);
  EXPECT_EQ(manager().outcome, LevelOutcome::None);
}

TEST_F(DrillOnAStuckBoardTest, ADefeatCheckAfterDrillingStartsAgainFromItsGrace) {
  EnterDrillMode();
  At(3.5f);
  PressWorld({0, -2.5f});
  ASSERT_EQ(level().holes.size(), 4u);
  // The board gets stuck again (the new hole taken out of play): a whole new check runs.
  hole(3).hasLock = true;
  const float stuckAt = manager().duration;
  Seconds(2.8f);
  EXPECT_TRUE(level().isDefeatChecked);
  EXPECT_FALSE(CountdownShown()) << "still in the grace";
  Seconds(0.5f);
  ASSERT_TRUE(CountdownShown());
  EXPECT_EQ(manager().countText->text, "5");
  Seconds(stuckAt + 8.5f - manager().duration);
  EXPECT_EQ(manager().outcome, LevelOutcome::Lost);
}

class DrillOnAnOutlinedBoardTest : public BoosterFixture {
 protected:
  void SetUp() override { OpenBoard(OutlinedBoardTexts(), 0); }
};

TEST_F(DrillOnAnOutlinedBoardTest, TheRimMustLieInsideTheOutlineNotJustInsideTheBoardsBox) {
  // The hexagon: corners (0, 3.6), (+-2.4, 2.3), (+-2.4, -1.7), (0, -3) in a 5.4 x 7.2 box.
  const RefusedTap refused[] = {
      {"in the box, below the hexagon's lower right edge", {2.2f, -2.6f}},
      {"in the box, above the hexagon's upper left edge", {-2.0f, 3.2f}},
      {"in the box, just right of the hexagon", {2.45f, 0.3f}},
      {"rim over the lower left edge", {-1.f, -2.25f}},
  };
  for (const RefusedTap& tap : refused) EXPECT_FALSE(play().CanDrillAt(tap.at)) << tap.why;
  EXPECT_TRUE(play().CanDrillAt({-1.9f, -1.5f})) << "clear of everything, inside the outline";
  EXPECT_TRUE(play().CanDrillAt({2.0f, 0})) << "near the right edge, inside it";
}

}  // namespace
}  // namespace boltfall::test
