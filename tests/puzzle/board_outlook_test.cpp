// The board outlook's guard rails on a small board: a board in motion is not read, a search over
// its budget answers neither way, and a level that ends drops the search and its answer.
#include "puzzle/board_outlook.h"
#include "puzzle/board_reading.h"
#include "tests/puzzle/board_fixture.h"

namespace boltfall::test {
namespace {

// Degrees a plate may still swing about its rest while it counts as resting.
constexpr float kRestDegrees = 3;

class BoardOutlookTest : public BoardFixture {
 protected:
  void SetUp() override { Open({TwoScrewLevel()}); }
  BoardOutlook& outlook() { return BoardOutlook::Ins(); }
  bool Answered() {
    return FramesUntil([&] { return outlook().Current() != nullptr; });
  }
};

TEST_F(BoardOutlookTest, ABoardWithAPlateSwingingIsReadOnlyOnceItRests) {
  Move(0, 2, 0);  // the plate now swings on screw 1
  EXPECT_FALSE(ReadBoard(level(), engine.camera())) << "read while the plate swings";
  EXPECT_EQ(outlook().Current(), nullptr);
  ASSERT_TRUE(Answered());
  const BoardReading& reading = outlook().Current()->board;
  ASSERT_EQ(reading.level.plates.size(), 1u);
  // Read where the swing had come to rest, within the last turns too slow to tell from rest.
  EXPECT_NEAR(reading.level.plates[0].rotation, iron(0).transform().rotation(), kRestDegrees);
  puzzle::LinkMask onlySecond;
  onlySecond.Set(1);
  EXPECT_EQ(reading.held, onlySecond) << "only the link at hole 1 holds";
  EXPECT_TRUE(outlook().Current()->winnable);
  EXPECT_EQ(outlook().Current()->moves.size(), 1u);
}

struct Budget {
  const char* name;
  size_t maxStates;
  bool answersWinnable;
};

class BoardOutlookBudgetTest : public BoardOutlookTest, public ::testing::WithParamInterface<Budget> {};

TEST_P(BoardOutlookBudgetTest, ASearchOverBudgetAnswersNeitherWay) {
  outlook().maxStates = GetParam().maxStates;
  Move(0, 2, 0);
  ASSERT_TRUE(Answered());
  EXPECT_EQ(outlook().Current()->winnable, GetParam().answersWinnable);
  EXPECT_FALSE(outlook().NoWayOut());
}

INSTANTIATE_TEST_SUITE_P(Budgets, BoardOutlookBudgetTest,
                         ::testing::Values(Budget{"Enough", 1000, true}, Budget{"OneBoard", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardOutlookTest, TheEndOfTheLevelDropsTheSearchAndItsAnswer) {
  Move(0, 2, 0);
  ASSERT_TRUE(Answered());
  Move(1, 0);
  ASSERT_EQ(manager().ironLeft, 0);
  Frames(1);
  EXPECT_FALSE(outlook().Searching());
  EXPECT_EQ(outlook().Current(), nullptr);
}

}  // namespace
}  // namespace boltfall::test
