/*
 * Plays defeats on the game screen and checks which revives the lose popup offers, how its heart
 * runs out, and where each way out leads: back into play, to the restart popup or to a reload. A
 * test opens a level first, brings on the defeat directly or by letting the time limit pass, and
 * then calls the popup's methods in place of button presses. The results are read from the form,
 * the player record, the ad manager and the booster phases, which the popup and the tests share.
 */
#include "screens/popup_lose.h"

#include <stdexcept>

#include "screens/lazy_popup.h"
#include "tests/screens/game_screen_fixture.h"
#include "tests/screens/screen_shots.h"

namespace boltfall::test {
namespace {

class PopupLoseTest : public GameScreenTest {
 protected:
  // The 20 coins are the amount that the gift checks count from: a gift of 5 ends at 25.
  void OpenLevel(bool challengeMode = false, bool superHard = false) {
    Open([&](PlayerRecord& r) {
      r.level = 4;
      r.isRate = true;
      r.challengeLevelShown = 4;
      r.coin = 20;
      r.isChallenge = challengeMode;
      r.isSuperHard = superHard;
    });
  }
  // Built by its stand-in when no defeat has opened it yet.
  PopupLose& lose() {
    PopupLose* popup = BuiltPopup(form->popupLose, form->popupLosePlace);
    // The function returns a reference and so cannot report a missing popup as null; the exception
    // makes the test fail with a clear message.
    if (!popup) throw std::logic_error("the game screen has no lose popup");
    return *popup;
  }
  bool LoseShown() { return Shown(lose().popupGO); }
  bool RestartShown() { return Shown(form->popupRestart); }
};

// An ordinary level offers the drill and the screw, a challenge only its own screw button, and
// super hard only the extra time.
TEST_F(PopupLoseTest, ReviveButtonsByMode) {
  struct Case {
    bool challenge, superHard;
    bool drill, screw, challengeScrew, extraTime;
  };
  for (const Case& c : {Case{false, false, true, true, false, false}, Case{true, false, false, false, true, false},
                        Case{false, true, false, false, false, true}}) {
    // Reads as 0 for an ordinary level, 2 for a challenge and 1 for super hard.
    SCOPED_TRACE(c.challenge * 2 + c.superHard);
    OpenLevel(c.challenge, c.superHard);
    levels->Defeat();
    ASSERT_TRUE(LoseShown());
    EXPECT_TRUE(form->isPauseGame);
    EXPECT_EQ(Shown(lose().drillBtn), c.drill);
    EXPECT_EQ(Shown(lose().screwBtn), c.screw);
    EXPECT_EQ(Shown(lose().challengeScrew), c.challengeScrew);
    EXPECT_EQ(Shown(lose().extraTimeBtn), c.extraTime);
    if (!c.challenge && !c.superHard) screentest::Shot(engine, "popup_lose");
  }
}

// The revive buttons' captions read alike: one font size for all of them, whatever their length.
TEST_F(PopupLoseTest, ReviveCaptionsShareOneFontSize) {
  // No defeat is needed, because asking for the popup builds it. Buttons hidden in this mode are
  // compared too.
  OpenLevel();
  const rt::Ref<rt::Button> buttons[] = {lose().drillBtn, lose().screwBtn, lose().challengeScrew, lose().extraTimeBtn};
  const rt::Text* first = buttons[0]->transform().Find("Label")->gameObject().GetComponent<rt::Text>();
  ASSERT_NE(first, nullptr);
  for (const rt::Ref<rt::Button>& b : buttons) {
    SCOPED_TRACE(b->gameObject().name);
    const rt::Text* label = b->transform().Find("Label")->gameObject().GetComponent<rt::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->fontSize, first->fontSize) << label->text << " is set apart from " << first->text;
  }
}

TEST_F(PopupLoseTest, HeartDrainsAndBreaksAfterFiveSeconds) {
  OpenLevel();
  levels->Defeat();
  Frame();
  EXPECT_EQ(lose().heartCount->text, "5");
  // After 1.5 of the 5 seconds 3.5 are left: the number still reads 4, and the fill is 3.5 / 5 =
  // 0.7. The later 3.6 seconds carry the total to 5.1, just past the end.
  Run(1.5f);
  EXPECT_EQ(lose().heartCount->text, "4");
  EXPECT_NEAR(lose().heartFill->fillAmount, 0.7f, 0.02f);
  Run(3.6f);
  EXPECT_EQ(lose().heartCount->text, "0");
  EXPECT_FALSE(Shown(lose().heartGO));
  EXPECT_TRUE(Shown(lose().brokenHeartGO));
  for (const rt::Ref<rt::Button>& b : {lose().drillBtn, lose().screwBtn, lose().challengeScrew, lose().extraTimeBtn})
    EXPECT_FALSE(b->interactable);
  screentest::Shot(engine, "popup_lose_broken");
  lose().TryAgain();
  EXPECT_TRUE(RunUntilReload()) << "try again still works";
  EXPECT_FALSE(config->isLoseOnce);
}

// Pressing a revive pauses the heart while the ad is pending. A failed ad must leave the popup
// open, the drill unarmed and the countdown running again.
TEST_F(PopupLoseTest, FailedReviveAdLetsTheHeartGoOn) {
  OpenLevel();
  levels->Defeat();
  Run(1);
  ads->isMkt = false;  // no ad network: the rewarded ad fails
  lose().ReviveDrill();
  EXPECT_TRUE(LoseShown());
  EXPECT_FALSE(form->gamePlay) << "the fixture has no board";
  float before = lose().heartFill->fillAmount;
  Run(1);
  EXPECT_LT(lose().heartFill->fillAmount, before) << "the heart resumes from where the press paused it";
  EXPECT_TRUE(lose().drillBtn->interactable);
  EXPECT_EQ(phaseDrill->shown, 0);
}

// A revive is offered for the first defeat only; once it has been used, the next defeat goes
// straight to the restart popup.
TEST_F(PopupLoseTest, FirstDefeatLosePopupSecondDefeatRestartPopup) {
  OpenLevel();
  levels->Defeat();
  ASSERT_TRUE(LoseShown());
  EXPECT_FALSE(RestartShown());
  lose().ReviveDrill();  // the ad rewards at once
  EXPECT_FALSE(LoseShown());
  EXPECT_EQ(phaseDrill->shown, 1);
  EXPECT_GE(drill->disabled, 1) << "the booster buttons are off while the drill is armed";
  EXPECT_TRUE(form->isPauseGame);
  levels->Defeat();
  EXPECT_FALSE(LoseShown());
  EXPECT_TRUE(RestartShown());
  EXPECT_FALSE(config->isLoseOnce);
  Run(0.7f);
  screentest::Shot(engine, "popup_restart");
}

// Runs in challenge mode, where the remover is the one revive on offer.
TEST_F(PopupLoseTest, RemoverReviveArmsTheRemover) {
  OpenLevel(true);
  levels->Defeat();
  lose().ReviveScrew();
  EXPECT_FALSE(LoseShown());
  EXPECT_EQ(phaseScrew->shown, 1);
}

TEST_F(PopupLoseTest, TryAgainWithAndWithoutTheGift) {
  for (bool gift : {false, true}) {
    SCOPED_TRACE(gift);
    OpenLevel();
    int losses = ads->loseBeforeInter;
    levels->Defeat();
    // Set after the defeat, so that it is the press on try again that meets the gift.
    ads->isGift = gift;
    lose().TryAgain();
    EXPECT_EQ(ads->loseBeforeInter, losses + 1);
    if (gift) {
      Run(1.3f);
      EXPECT_EQ(record().coin, 20) << "the coins come when the flight ends";
    }
    EXPECT_TRUE(RunUntilReload());
    EXPECT_EQ(record().coin, gift ? 25 : 20);
    EXPECT_FALSE(ads->isGift);
  }
}

TEST_F(PopupLoseTest, RestartPopupReloadsWithAndWithoutTheGift) {
  for (bool gift : {false, true}) {
    SCOPED_TRACE(gift);
    OpenLevel();
    int losses = ads->loseBeforeInter;
    // Opened directly, without a defeat, so the loss counter has no other reason to move.
    form->OpenPopupRestart();
    ads->isGift = gift;
    form->popupRestart->Restart();
    EXPECT_EQ(ads->loseBeforeInter, losses) << "the restart popup does not count toward the interstitial";
    EXPECT_TRUE(RunUntilReload());
    EXPECT_EQ(record().coin, gift ? 25 : 20);
  }
}

TEST_F(PopupLoseTest, ExtraTimeReviveInSuperHard) {
  OpenLevel(false, true);
  // Just over the 90 second limit. The revive then grants one more minute, and 0.6 seconds later
  // the level runs and can be lost again.
  Run(90.2f);  // the limit runs out: a defeat
  ASSERT_TRUE(LoseShown());
  EXPECT_TRUE(Shown(lose().extraTimeBtn));
  lose().ReviveTime();
  EXPECT_FALSE(LoseShown());
  EXPECT_TRUE(form->isRevive);
  EXPECT_EQ(form->superHardCountText->text, "01:00");
  Run(0.6f);
  EXPECT_TRUE(form->canLose);
  EXPECT_FALSE(form->isPauseGame);
}

}  // namespace
}  // namespace boltfall::test
