// The first level's lesson through real taps: ask to lift, ask to move, back to lifting when the
// screw is put back, and over with the first completed move.
#include "puzzle/flinker.h"
#include "puzzle/popup_tutorial.h"
#include "puzzle/tutorial.h"
#include "tests/puzzle/board_fixture.h"

namespace boltfall::test {
namespace {

class TutorialTest : public BoardFixture {
 protected:
  void SetUp() override {
    Open({TwoScrewLevel()});
    tutorial = level().gameObject().GetComponent<Tutorial>();
    ASSERT_NE(tutorial, nullptr) << "the first level carries the tutorial";
  }
  PopupTutorial& popup() { return *tutorial->popupTutorial; }
  // Where the arrow points: the spot it hangs above.
  rt::Vec2 ArrowTarget() {
    return tutorial->currentArrow->transform().position().xy() - rt::Vec2(0, Tutorial::kArrowHeight);
  }
  void ExpectNear(rt::Vec2 a, rt::Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 0.45f);  // the arrow bobs 0.4 m
    EXPECT_NEAR(a.y, b.y, 0.45f);
  }
  Tutorial* tutorial = nullptr;
};

TEST_F(TutorialTest, StartsByPointingAtTheFirstScrewWithItsCaptionAndTutorialFlash) {
  ASSERT_TRUE(tutorial->popupTutorial);
  EXPECT_TRUE(popup().popupGO->activeSelf());
  EXPECT_TRUE(popup().textPullUp->activeSelf());
  EXPECT_FALSE(popup().textPullDown->activeSelf());
  ASSERT_TRUE(tutorial->currentArrow);
  ExpectNear(ArrowTarget(), hole(0).transform().position().xy());
  EXPECT_FALSE(tutorial->currenStroke);
  Flinker& flash = *hole(0).screw->flinker;
  EXPECT_TRUE(flash.enabled());
  EXPECT_TRUE(flash.isTut);
}

TEST_F(TutorialTest, LiftingAnyScrewAsksForTheFirstEmptyHoleAndSwitchingKeepsAsking) {
  TapHole(1);  // not the flashing screw
  Frames(1);
  EXPECT_FALSE(tutorial->isPullUp);
  EXPECT_TRUE(popup().textPullDown->activeSelf());
  ExpectNear(ArrowTarget(), hole(2).transform().position().xy());
  ASSERT_TRUE(tutorial->currenStroke);
  EXPECT_NEAR(tutorial->currenStroke->transform().position().x, hole(2).transform().position().x, 1e-4);
  TapHole(0);  // switch the selection
  Frames(1);
  EXPECT_FALSE(tutorial->isPullUp);
  EXPECT_TRUE(tutorial->currenStroke);
}

TEST_F(TutorialTest, PuttingTheScrewBackAsksForALiftAgain) {
  TapHole(1);
  Frames(1);
  TapWorld({-2, 3});  // the board, away from every hole
  Frames(2);
  EXPECT_TRUE(tutorial->isPullUp);
  EXPECT_TRUE(popup().textPullUp->activeSelf());
  ExpectNear(ArrowTarget(), hole(0).transform().position().xy());
  EXPECT_FALSE(tutorial->currenStroke);
}

TEST_F(TutorialTest, TheFirstCompletedMoveEndsIt) {
  Move(0, 2, 0.2f);
  EXPECT_FALSE(tutorial->enabled());
  EXPECT_FALSE(tutorial->currentArrow && tutorial->currentArrow->activeSelf());
  EXPECT_FALSE(tutorial->currenStroke);
  EXPECT_FALSE(popup().popupGO->activeSelf());
}

}  // namespace
}  // namespace boltfall::test
