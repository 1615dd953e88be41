// The other ways into the booster modes: the lose popup's drill and remover revives and the
// super-hard remover bought with an ad. Each gives one use without touching the player's stock,
// and the next tap on the board drills or removes.
#include "boosters/booster_drill.h"
#include "boosters/booster_hint.h"
#include "boosters/booster_offer.h"
#include "boosters/booster_screw.h"
#include "boosters/popup_phase_drill.h"
#include "boosters/popup_phase_screw.h"
#include "boosters/popup_show_hint.h"
#include "screens/lazy_popup.h"
#include "screens/popup_lose.h"
#include "tests/boosters/booster_fixture.h"

namespace boltfall::test {
namespace {

class ReviveModesTest : public BoosterFixture {
 protected:
  void SetUp() override {
    OpenBoard({TwoScrewLevel()});
    record().boosterDrill = 2;
    record().boosterScrew = 2;
  }
};

TEST_F(ReviveModesTest, TheGameSceneGivesTheScreensSlotsToTheBoosters) {
  EXPECT_TRUE(dynamic_cast<BoosterDrill*>(form().boosterDrill.get()));
  EXPECT_TRUE(dynamic_cast<BoosterScrew*>(form().boosterScrew.get()));
  EXPECT_TRUE(dynamic_cast<BoosterHint*>(form().boosterHint.get()));
  EXPECT_TRUE(dynamic_cast<PopupDrill*>(BuiltPopup(form().popupDrill)));
  EXPECT_TRUE(dynamic_cast<PopupScrew*>(BuiltPopup(form().popupScrew)));
  EXPECT_TRUE(dynamic_cast<PopupHint*>(BuiltPopup(form().popupHint)));
  EXPECT_TRUE(dynamic_cast<PopupPhaseDrill*>(BuiltPopup(form().popupPhaseDrill)));
  EXPECT_TRUE(dynamic_cast<PopupPhaseScrew*>(BuiltPopup(form().popupPhaseScrew)));
  EXPECT_TRUE(dynamic_cast<PopupShowHint*>(BuiltPopup(form().popupShowHint)));
  EXPECT_TRUE(play().holePrefab && play().holeInSquarePrefab);
}

TEST_F(ReviveModesTest, TheLoseRevivesArmTheDrillAndTheRemoverForOneFreeUse) {
  form().OpenPopupLose();
  ASSERT_TRUE(form().popupLose) << "the game screen builds its lose popup when it first opens";
  form().popupLose->ReviveDrill();  // the ad rewards at once
  Frames(1);
  ASSERT_TRUE(play().isDrillHole);
  TapWorld({0, -2.5f});
  EXPECT_EQ(level().holes.size(), 5u);
  EXPECT_FALSE(play().isDrillHole);

  form().OpenPopupLose();
  form().popupLose->ReviveScrew();
  Frames(1);
  ASSERT_TRUE(play().isDeleteScrew);
  TapHole(0);
  EXPECT_FALSE(hole(0).hasScrew);
  EXPECT_FALSE(play().isDeleteScrew);
  EXPECT_EQ(record().boosterDrill, 2);
  EXPECT_EQ(record().boosterScrew, 2);
}

TEST_F(ReviveModesTest, TheSuperHardRemoverPutsALiftedScrewBackAndRemovesTheNextTappedScrew) {
  TapHole(0);
  ASSERT_TRUE(play().isClick);
  form().SuperHardScrew();
  Frames(1);
  EXPECT_FALSE(play().isClick);
  ASSERT_TRUE(play().isDeleteScrew);
  TapHole(1);
  EXPECT_FALSE(hole(1).hasScrew);
  EXPECT_TRUE(hole(0).hasScrew);
  EXPECT_EQ(record().boosterScrew, 2);
}

}  // namespace
}  // namespace boltfall::test
