// The hint button and its picture popup through real frames: spending the last hint, the
// 15-second countdown in "00:ss" that closes the popup by itself, a fresh 15 after an early
// close, and the super-hard picture that stays until closed.
#include "tests/boosters/booster_screen_fixture.h"

namespace boltfall::test {
namespace {

// Runs at level 0 on a screen whose hint list holds a single picture; the index test below relies
// on that size.
class HintPopupTest : public BoosterScreenFixture {
 protected:
  void SetUp() override { OpenScreen(); }
  bool PictureShown() { return showHint().gameObject().activeInHierarchy(); }
  const std::string& TimeText() { return showHint().timeCountText->text; }
};

TEST_F(HintPopupTest, TheLastHintShowsThePictureForFifteenSecondsCountingDownThenClosesItself) {
  record().boosterHint = 1;
  // The screen was built and ran a frame before the stock was written, so the button is set up
  // again before the tap.
  hint().SetupBooster();
  TapUi(hint().gameObject());
  EXPECT_EQ(record().boosterHint, 0);
  EXPECT_TRUE(hint().quantityAdd->activeSelf());
  ASSERT_TRUE(PictureShown());
  EXPECT_TRUE(form().isPauseGame);
  ASSERT_TRUE(showHint().hintImg->sprite);
  EXPECT_EQ(showHint().hintImg->sprite, showHint().allHints->At(0));
  EXPECT_TRUE(showHint().timeHolder->activeSelf());
  EXPECT_EQ(TimeText(), "00:15");
  Seconds(5);
  EXPECT_EQ(TimeText(), "00:10");
  Seconds(1);
  EXPECT_EQ(TimeText(), "00:09");
  // The steps add up to 5 + 1 + 8 = 14 seconds, one short of the limit, so the picture must still
  // be up; the next second closes it.
  Seconds(8);
  EXPECT_TRUE(PictureShown());
  Seconds(1);
  EXPECT_EQ(TimeText(), "00:00");
  EXPECT_FALSE(PictureShown());
  EXPECT_FALSE(form().isPauseGame);
}

TEST_F(HintPopupTest, ClosingEarlyStopsTheCountdownAndTheNextShowingStartsAgainFromFifteen) {
  form().OpenPopupShowHint();
  Seconds(6);
  ASSERT_EQ(TimeText(), "00:09");
  showHint().Close();
  EXPECT_FALSE(PictureShown());
  EXPECT_FALSE(form().isPauseGame);
  // Nine seconds were left at the close, so these ten outlast whatever the first countdown still
  // had to run.
  Seconds(10);
  form().OpenPopupShowHint();
  EXPECT_EQ(TimeText(), "00:15");
  Seconds(14);
  EXPECT_TRUE(PictureShown()) << "the old countdown does not close the new showing";
  EXPECT_EQ(TimeText(), "00:01");
}

TEST_F(HintPopupTest, InSuperHardModeTheTimeIsHiddenAndThePictureStaysUntilClosed) {
  record().isSuperHard = true;
  record().superHardLevel = 0;
  form().OpenPopupShowHint();
  EXPECT_FALSE(showHint().timeHolder->activeSelf());
  // Twice the normal countdown, so a timer that was merely hidden would have closed the popup by
  // now.
  Seconds(30);
  EXPECT_TRUE(PictureShown());
  showHint().Close();
  EXPECT_FALSE(PictureShown());
}

TEST_F(HintPopupTest, AHintIndexBeyondThePicturesIsAnErrorOfTheData) {
  // Only index 0 exists here. The message must give the list's name, the index asked for and the
  // list's size.
  record().indexLevel = 3;
  try {
    form().OpenPopupShowHint();
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "allHints: index 3 of 1");
  }
}

}  // namespace
}  // namespace boltfall::test
