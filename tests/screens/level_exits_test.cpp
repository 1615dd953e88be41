// The game screen's ways out of a level and the super-hard controls.
#include "screens/form_game.h"
#include "screens/popup_gift_inter.h"
#include "tests/screens/game_screen_fixture.h"
#include "tests/screens/screen_shots.h"

namespace boltfall::test {
namespace {

// Opens level 7 with 40 coins for the tests of leaving a level. OpenLevel writes each field it
// relies on every time, so a second opening in the same test does not inherit coins or a mode from
// the first. The rating and challenge marks are set so that neither prompt cuts in.
class LevelExitsTest : public GameScreenTest {
 protected:
  void OpenLevel(bool challengeMode = false, bool superHard = false) {
    Open([&](PlayerRecord& r) {
      r.level = 7;
      r.isRate = true;
      r.coin = 40;
      r.challengeLevelShown = 7;
      r.isChallenge = challengeMode;
      r.isSuperHard = superHard;
    });
  }
};

TEST_F(LevelExitsTest, RestartReloadsAtOnceOrAfterTheGift) {
  for (bool gift : {false, true}) {
    SCOPED_TRACE(gift);
    OpenLevel();
    // The ad manager outlives scene loads and its count carries over between the two passes, so
    // the check is relative to this value.
    int losses = ads->loseBeforeInter;
    ads->isGift = gift;
    form->Restart();
    EXPECT_TRUE(form->isPauseGame);
    EXPECT_EQ(ads->loseBeforeInter, losses + 1);
    if (gift) {
      // The flight (1.4 s) and half a second more before the fade starts.
      EXPECT_FALSE(RunUntilReload(1.8f));
      EXPECT_EQ(record().coin, 45);
    }
    // Without a gift only the 0.1 s fade stands before the reload. With one, 1.8 s of the 1.9 s
    // wait has already run, so a further second is ample.
    EXPECT_TRUE(RunUntilReload(gift ? 1 : 0.3f));
    EXPECT_EQ(record().coin, gift ? 45 : 40);
    EXPECT_EQ(record().level, 7) << "the same level again";
  }
}

TEST_F(LevelExitsTest, SkipLeavesTheChallenge) {
  OpenLevel(true);
  int challengeBefore = record().challengeLevel;
  form->Skip();
  EXPECT_FALSE(record().isChallenge);
  EXPECT_NE(record().challengeLevel, challengeBefore) << "the next challenge is chosen";
  EXPECT_TRUE(RunUntilReload(0.3f));
  // The reload has repointed form to the new scene's screen, so this reads the rebuilt label.
  EXPECT_EQ(form->levelText->text, "LEVEL 8");
}

TEST_F(LevelExitsTest, BackToNormalHalfASecondLater) {
  OpenLevel(false, true);
  form->BackNormal();
  EXPECT_FALSE(record().isSuperHard);
  // The record leaves the mode at once but the reload waits: nothing happens in 0.45 s, and the
  // next 0.3 s covers the rest of the half second and the fade.
  EXPECT_FALSE(RunUntilReload(0.45f));
  EXPECT_TRUE(RunUntilReload(0.3f));
  EXPECT_EQ(form->levelText->text, "LEVEL 8");
  EXPECT_FALSE(Shown(form->superHardCount));
}

TEST_F(LevelExitsTest, PlaySuperHardReloadsIntoTheMode) {
  OpenLevel();
  form->PlaySuperHard();
  EXPECT_TRUE(RunUntilReload());
  EXPECT_EQ(form->levelText->text, "SUPER HARD");
}

TEST_F(LevelExitsTest, SuperHardTimerCountsDownAndPausesWithThePlay) {
  OpenLevel(false, true);
  EXPECT_EQ(form->superHardCountText->text, "01:30");
  Run(15);
  EXPECT_EQ(form->currentSuperHardTime, 75);
  EXPECT_EQ(form->superHardCountText->text, "01:15");
  form->PauseGame();
  Run(10);
  EXPECT_EQ(form->currentSuperHardTime, 75) << "a popup over the board stops the clock";
  form->ResumeGame();
  Run(5);
  EXPECT_EQ(form->currentSuperHardTime, 70);
}

// A 90 s level won with 30 s left records 60 s; won 20 s into the bought minute, 110 s.
TEST_F(LevelExitsTest, SuperHardWinRecordsTheSecondsUsed) {
  OpenLevel(false, true);
  Run(60);
  levels->Victory();
  // Until the win this field holds the seconds left, and Victory turns it into the seconds used:
  // 90 - 30 = 60.
  EXPECT_EQ(form->currentSuperHardTime, 60);
  EXPECT_EQ(winSuperHard->shown, 1);
  EXPECT_FALSE(form->superHardCountTween.IsActive());

  OpenLevel(false, true);
  // Running past the 90 s limit loses the level and opens the popup that sells the extra minute.
  // After 20 s of that minute 40 s are left, so the time used is 90 + 60 - 40 = 110.
  Run(90.2f);
  ASSERT_TRUE(Shown(form->popupLose->popupGO));
  form->popupLose->ReviveTime();
  Run(20);
  levels->Victory();
  EXPECT_EQ(form->currentSuperHardTime, 110);
}

TEST_F(LevelExitsTest, SuperHardHintIsPaidOnceThenFree) {
  OpenLevel(false, true);
  ads->isMkt = false;  // the ad fails
  form->SuperHardHint();
  EXPECT_EQ(showHint->shown, 0);
  EXPECT_FALSE(form->isPauseGame) << "a failed ad resumes play";
  ads->isMkt = true;
  form->SuperHardHint();
  EXPECT_EQ(showHint->shown, 1);
  EXPECT_TRUE(form->isSuperHardHint);
  EXPECT_FALSE(Shown(form->superHardHintAds));
  // With ads failing again, a second hint can only open if the first payment was remembered.
  ads->isMkt = false;  // paid already: no ad asked
  form->SuperHardHint();
  EXPECT_EQ(showHint->shown, 2);
}

TEST_F(LevelExitsTest, SuperHardRemoverAndReplay) {
  OpenLevel(false, true);
  form->SuperHardScrew();
  EXPECT_EQ(phaseScrew->shown, 1);
  EXPECT_TRUE(form->isPauseGame);
  EXPECT_EQ(record().boosterScrew, 0) << "the player's stock is not used";
  ads->isMkt = false;
  form->RewardReplay();
  // A failed ad must leave the level in place, so a full second passes with no reload before the
  // ad is allowed to succeed.
  EXPECT_FALSE(RunUntilReload(1));
  ads->isMkt = true;
  form->RewardReplay();
  EXPECT_TRUE(RunUntilReload());
  EXPECT_TRUE(record().isSuperHard) << "the same super-hard level again";
  EXPECT_FALSE(form->isRevive);
  EXPECT_FALSE(form->isSuperHardHint);
}

TEST_F(LevelExitsTest, GiftPopupPaysFiveCoins) {
  OpenLevel();
  form->OpenPopupGiftInter();
  ASSERT_TRUE(Shown(form->popupGiftInter->popupGO));
  Run(0.7f);
  screentest::Shot(engine, "popup_gift_inter");
  form->popupGiftInter->Claim();
  EXPECT_EQ(record().coin, 45);
  EXPECT_FALSE(Shown(form->popupGiftInter->popupGO));
  // The record is paid at once, 40 + 5, while the counter on the screen needs about a second to
  // catch up.
  Run(1.1f);
  EXPECT_EQ(form->coinText->text, "45");
}

}  // namespace
}  // namespace boltfall::test
