// The move rules through real taps: free holes, alignment under one and two plates, holes that
// were empty at set-up, own hole, locks, switching, blocked play and pause; and the set-up of
// links and plate holes.
#include "puzzle/lock.h"
#include "runtime/render/particle_effect.h"
#include "tests/puzzle/board_fixture.h"

namespace boltfall::test {
namespace {

// Two long plates crossing at hole 0, a short plate hanging over hole 6, a locked screw at 9.
enum : int { kCross = 0, kLeft = 1, kRight = 2, kTop = 3, kBottom = 4, kFree = 5, kHalf = 6, kHanger = 7,
             kPlateHoleOnly = 8, kLocked = 9 };

std::string CrossingLevel() {
  return LevelJson(
      "[{\"x\": 0.6, \"y\": 0, \"screw\": true}, {\"x\": -2, \"y\": 0, \"screw\": true},"
      " {\"x\": 2, \"y\": 0, \"screw\": true}, {\"x\": 0.6, \"y\": 2.6, \"screw\": true},"
      " {\"x\": 0.6, \"y\": -1.4, \"screw\": true}, {\"x\": -2, \"y\": -3}, {\"x\": -1, \"y\": 0},"
      " {\"x\": -1, \"y\": 1.1, \"screw\": true}, {\"x\": 0.6, \"y\": 1.3},"
      " {\"x\": 2, \"y\": 2.6, \"screw\": true, \"lock\": true}]",
      {Capsule(0, 0, 4.64f, 0, 0, "[[-2, 0], [-1, 0], [0.6, 0], [2, 0]]"),
       Capsule(0.6f, 0.6f, 4.64f, 90, 1, "[[2, 0], [0.7, 0], [-0.6, 0], [-2, 0]]", "#5CC98B"),
       "{\"shape\": {\"type\": \"roundedRect\", \"width\": 0.8, \"height\": 2.0, \"cornerRadius\": 0.2},"
       " \"x\": -1, \"y\": 0.4, \"rotation\": 0, \"scaleX\": 1, \"scaleY\": 1, \"layer\": 2,"
       " \"color\": \"#A77BDB\", \"holes\": [[0, 0.7]]}"},
      "\"keys\": [{\"hole\": 9, \"x\": -2, \"y\": -7.5, \"width\": 0.8, \"height\": 0.6}]");
}

class MoveRulesTest : public BoardFixture {
 protected:
  void SetUp() override { Open({CrossingLevel()}); }
  bool HasScrew(int i) { return hole(i).hasScrew && hole(i).screw->gameObject().activeSelf(); }
  Screw_Hole* Link(int plate, int holeIndex) { return iron(plate).GetScrew_Hole(hole(holeIndex).screw.get()); }
};

TEST_F(MoveRulesTest, SetUpLinksEveryPlateUnderAScrewOnceAndDrawsItsPlateHoleAboveIt) {
  EXPECT_EQ(level().screws.size(), level().holes.size());
  for (int plate : {0, 1}) {
    ASSERT_NE(Link(plate, kCross), nullptr) << "plate " << plate;
    EXPECT_TRUE(Link(plate, kCross)->hasScrew);
    const auto plateHoles = iron(plate).gameObject().GetComponentsInChildren<HoleInIron>();
    EXPECT_EQ(plateHoles.size(), 3u);
    for (HoleInIron* h : plateHoles) EXPECT_EQ(h->spriteRenderer->sortingOrder, iron(plate).layer * 2 + 4);
    EXPECT_EQ(iron(plate).allRends.size(), 1 + plateHoles.size());
  }
  // Holes empty at set-up get no links even where a plate hole lies over them.
  EXPECT_EQ(Link(1, kPlateHoleOnly), nullptr);
  // A screw no plate covers gets no link and no plate hole; a locked one is hidden under its lock.
  for (int plate : {0, 1, 2}) EXPECT_EQ(Link(plate, kLocked), nullptr);
  EXPECT_FALSE(hole(kLocked).screw->gameObject().activeSelf());
  ASSERT_TRUE(hole(kLocked).loc);
  EXPECT_TRUE(hole(kLocked).hasScrew);
  EXPECT_EQ(hole(kLocked).collider->isTrigger(), false);
  EXPECT_EQ(hole(kFree).collider->isTrigger(), true);
}

TEST_F(MoveRulesTest, AnUncoveredHoleTakesTheScrewHoweverFarAndALiftAndMoveCountTwo) {
  Move(kRight, kFree);
  EXPECT_FALSE(HasScrew(kRight));
  EXPECT_TRUE(HasScrew(kFree));
  EXPECT_TRUE(hole(kRight).collider->isTrigger());
  EXPECT_FALSE(hole(kFree).collider->isTrigger());
  EXPECT_EQ(manager().timeHit, 2);
  EXPECT_FALSE(play().isClick);
  EXPECT_EQ(play().currentScrew.get(), hole(kFree).screw.get());
  EXPECT_TRUE(play().isFirstChange);
  EXPECT_FALSE(Link(0, kRight)->hasScrew);
}

TEST_F(MoveRulesTest, AHoleUnderTwoPlatesTakesTheScrewOnlyWhereBothShowAHole) {
  Move(kRight, kHalf);  // plate 0 has a hole there, the hanging plate 2 does not
  EXPECT_TRUE(HasScrew(kRight));
  EXPECT_FALSE(HasScrew(kHalf));
  EXPECT_FALSE(play().isClick);
  EXPECT_EQ(play().currentScrew, nullptr);

  Move(kCross, kFree);
  EXPECT_FALSE(Link(0, kCross)->hasScrew);
  EXPECT_FALSE(Link(1, kCross)->hasScrew);
  Move(kFree, kCross);  // both crossing plates have a hole there: both are held again
  EXPECT_TRUE(HasScrew(kCross));
  EXPECT_TRUE(Link(0, kCross)->hasScrew);
  EXPECT_TRUE(Link(1, kCross)->hasScrew);
  EXPECT_EQ(iron(0).HoleHasScrew(), 3);
}

TEST_F(MoveRulesTest, AScrewMovedIntoAHoleEmptyAtSetUpHoldsNoPlate) {
  Move(kRight, kPlateHoleOnly);
  EXPECT_TRUE(HasScrew(kPlateHoleOnly));
  EXPECT_EQ(Link(1, kPlateHoleOnly), nullptr);
  EXPECT_EQ(iron(1).HoleHasScrew(), 3);
}

struct PutBackCase {
  const char* name;
  int tapped;  // hole tapped with the screw of kRight lifted; -1 taps the empty board
};

class MoveRulesPutBackTest : public MoveRulesTest, public ::testing::WithParamInterface<PutBackCase> {};

TEST_P(MoveRulesPutBackTest, TheLiftedScrewGoesBackDown) {
  TapHole(kRight);
  Seconds(0.5f);
  EXPECT_TRUE(play().isClick);
  const rt::Vec3 rest = hole(kRight).screw->positionButton;
  EXPECT_NEAR(hole(kRight).screw->button->localPosition().y, rest.y + Screw::kLiftHeight, 1e-3);
  if (GetParam().tapped < 0) TapWorld({-1.8f, 2.8f});
  else TapHole(GetParam().tapped);
  Seconds(0.5f);
  EXPECT_FALSE(play().isClick);
  EXPECT_EQ(play().currentScrew, nullptr);
  EXPECT_TRUE(HasScrew(kRight));
  EXPECT_NEAR(hole(kRight).screw->button->localPosition().y, rest.y, 1e-3);
  EXPECT_EQ(manager().timeHit, 1);
}

INSTANTIATE_TEST_SUITE_P(Taps, MoveRulesPutBackTest,
                         ::testing::Values(PutBackCase{"OwnHole", kRight}, PutBackCase{"LockedHole", kLocked},
                                           PutBackCase{"Misaligned", kHalf}, PutBackCase{"Board", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveRulesTest, TappingAnotherScrewSwitchesTheSelectionAndCountsOne) {
  TapHole(kRight);
  TapHole(kLeft);
  EXPECT_TRUE(play().isClick);
  EXPECT_EQ(play().currentScrew.get(), hole(kLeft).screw.get());
  EXPECT_EQ(manager().timeHit, 2);
  TapHole(kFree);
  EXPECT_TRUE(HasScrew(kFree));
  EXPECT_FALSE(HasScrew(kLeft));
  EXPECT_TRUE(HasScrew(kRight));
}

TEST_F(MoveRulesTest, BlockedPlayIgnoresTapsWithoutEvenTheTapEffect) {
  play().BlockPlay();
  TapHole(kRight);
  EXPECT_FALSE(play().isClick);
  EXPECT_FALSE(play().vfx->isPlaying());
  play().UnblockPlay();
  TapHole(kRight);
  EXPECT_TRUE(play().isClick);
  EXPECT_TRUE(play().vfx->isPlaying());
}

TEST_F(MoveRulesTest, WhilePausedALiftIsAllowedButTheMoveIsRefused) {
  form().PauseGame();
  Move(kRight, kFree);
  EXPECT_TRUE(HasScrew(kRight));
  EXPECT_FALSE(HasScrew(kFree));
  EXPECT_EQ(play().currentScrew, nullptr);
}

}  // namespace
}  // namespace boltfall::test
