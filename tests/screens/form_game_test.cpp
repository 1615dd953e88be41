/*
 * These tests open the Game scene on a prepared player record, then read the screen's widgets and
 * the recorders sitting in its popup and booster slots. The record lives on an object that
 * outlasts scene loads, so a field that one Open sets still holds in the next unless it is set
 * again. The scene objects are rebuilt by each Open, which repoints form, drill, screw and the
 * popup recorders and starts their counts from zero. Time moves in fixed steps of 1/60 s, so
 * delays are checked by running frames to just before and just after the moment they end.
 */
#include "screens/form_game.h"

#include "runtime/core/transform.h"
#include "runtime/ui/ui_text.h"
#include "tests/screens/game_screen_fixture.h"
#include "tests/screens/screen_shots.h"

namespace boltfall::test {
namespace {

using FormGameTest = GameScreenTest;

// The level-start checks: which buttons show, which tutorial or offer starts.
TEST_F(FormGameTest, LevelStartOffersAndButtonsByLevel) {
  struct Case {
    int level;
    int challengeShownBefore;
    bool drillShown, screwShown;
    int drillTutorials, screwTutorials;
    bool challengeOffer;  // the challenge popup opens half a second in
  };
  // The offer needs both a level that gets one (5 and 10 here) and an earlier shown level below
  // it. Level 10 after 5 offers because 5 < 10, while level 10 after 10 stays quiet, and level 6
  // after 5 shows that a lower mark alone is not enough.
  const Case cases[] = {
      {0, 0, false, false, 0, 0, false},  // first level: 0 is not below 0
      {1, 0, true, false, 1, 0, false},   {3, 0, true, true, 0, 1, false}, {5, 0, true, true, 0, 0, true},
      {6, 5, true, true, 0, 0, false},    {10, 5, true, true, 0, 0, true},
      {10, 10, true, true, 0, 0, false},  // already offered at this level in an earlier load
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Open([&](PlayerRecord& r) {
      r.level = c.level;
      r.challengeLevelShown = c.challengeShownBefore;
      r.isRate = true;
    });
    // Levels count from 0 in the record and from 1 on the label, so level 6 reads "LEVEL 7".
    EXPECT_EQ(form->levelText->text, "LEVEL " + std::to_string(c.level + 1));
    EXPECT_EQ(Shown(form->boosterDrill), c.drillShown);
    EXPECT_EQ(Shown(form->boosterScrew), c.screwShown);
    EXPECT_EQ(Shown(form->boosterHint), c.level != 0) << "the first level teaches the board alone";
    EXPECT_EQ(drill->tutorials, c.drillTutorials);
    EXPECT_EQ(screw->tutorials, c.screwTutorials);
    EXPECT_EQ(form->isPauseGame, c.drillTutorials + c.screwTutorials > 0) << "a tutorial pauses play";
    EXPECT_FALSE(Shown(form->skipBtn));
    EXPECT_EQ(challenge->shown, 0) << "the offer waits half a second";
    // This runs 36 frames, past the 30 that make half a second.
    Run(0.6f);
    EXPECT_EQ(challenge->shown, c.challengeOffer ? 1 : 0);
    // Opening the offer writes the level into the record, which is what keeps a later load of the
    // same level from offering again. Without an offer the old mark must stay as it was.
    EXPECT_EQ(record().challengeLevelShown, c.challengeOffer ? c.level : c.challengeShownBefore);
    for (const rt::Ref<rt::GameObject>& go : form->tutHideBtns) EXPECT_EQ(Shown(go), c.level != 0);
  }
}

// A level run sets the screen up for the level it plays; a booster tutorial starts only when that
// is the record's level too (the first level replayed after a win keeps to its own tutorial).
TEST_F(FormGameTest, ALevelRunSetsUpForTheLevelItPlays) {
  struct Case {
    const char* name;
    int forced, recorded;
    bool drillShown, screwShown, tutHideShown;
    int drillTutorials, screwTutorials;
  };
  // The buttons follow the first number, the level played, while a tutorial needs both numbers
  // equal. Level 3 shows the same buttons against records 4, 3 and 0, but starts the screw
  // tutorial only against 3.
  const Case cases[] = {
      {"first level after a win", 0, 1, false, false, false, 0, 0},
      {"fourth level after a win", 3, 4, true, true, true, 0, 0},
      {"second level at the record's", 1, 1, true, false, true, 1, 0},
      {"fourth level at the record's", 3, 3, true, true, true, 0, 1},
      {"fourth level on a new record", 3, 0, true, true, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This has to be set before Open, because building the scene copies it into the level manager.
    forcedLevel = LevelChoice{puzzle::LevelList::Normal, c.forced};
    Open([&](PlayerRecord& r) {
      r.level = r.indexLevel = c.recorded;
      r.isRate = true;
    });
    EXPECT_EQ(form->levelText->text, "LEVEL " + std::to_string(c.forced + 1));
    EXPECT_EQ(Shown(form->boosterDrill), c.drillShown);
    EXPECT_EQ(Shown(form->boosterScrew), c.screwShown);
    EXPECT_EQ(drill->tutorials, c.drillTutorials);
    EXPECT_EQ(screw->tutorials, c.screwTutorials);
    EXPECT_EQ(form->isPauseGame, c.drillTutorials + c.screwTutorials > 0) << "a tutorial pauses play";
    for (const rt::Ref<rt::GameObject>& go : form->tutHideBtns) EXPECT_EQ(Shown(go), c.tutHideShown);
  }
}

// The request comes about a second in: it is absent after 0.9 s and there 0.2 s later. It pauses
// play, so a player who has already rated must be left unpaused.
TEST_F(FormGameTest, RatingAskedOnceAtTheSeventhLevel) {
  for (bool rated : {false, true}) {
    Open([&](PlayerRecord& r) {
      r.level = 6;
      r.isRate = rated;
    });
    Run(0.9f);
    EXPECT_EQ(rating->shown, 0);
    Run(0.2f);
    EXPECT_EQ(rating->shown, rated ? 0 : 1);
    EXPECT_EQ(form->isPauseGame, !rated);
  }
}

TEST_F(FormGameTest, WithoutNetworkOnlyTheNoInternetPopupOpens) {
  // The network is swapped before Open because the popup is expected by the end of the scene's
  // first frame. Level 1 would otherwise start the drill tutorial, so a count of zero below shows
  // that the missing network holds it back.
  engine.services().network = std::make_shared<Offline>();
  Open([](PlayerRecord& r) { r.level = 1; });
  EXPECT_EQ(noInternet->shown, 1);
  EXPECT_EQ(drill->tutorials, 0);
  EXPECT_FALSE(form->isPauseGame);
}

TEST_F(FormGameTest, ChallengeAndSuperHardScreens) {
  Open([](PlayerRecord& r) {
    r.level = 7;
    r.isChallenge = true;
  });
  EXPECT_EQ(form->levelText->text, "CHALLENGE");
  EXPECT_TRUE(Shown(form->skipBtn));
  EXPECT_TRUE(Shown(form->boosterScrew));
  EXPECT_FALSE(Shown(form->boosterDrill));
  EXPECT_FALSE(Shown(form->boosterHint));
  EXPECT_FALSE(Shown(form->shopBtn));
  EXPECT_FALSE(Shown(form->superHardBtnGO));
  EXPECT_FALSE(Shown(form->superHardCount));
  screentest::Shot(engine, "screen_challenge");

  // Level 7 carries over from the first Open, and so would the challenge flag, which is why it is
  // cleared here.
  Open([](PlayerRecord& r) {
    r.isChallenge = false;
    r.isSuperHard = true;
  });
  EXPECT_EQ(form->levelText->text, "SUPER HARD");
  EXPECT_TRUE(Shown(form->superHardCount));
  EXPECT_TRUE(Shown(form->superHardBottom));
  EXPECT_TRUE(Shown(form->superHardBackBtn));
  EXPECT_FALSE(Shown(form->normalBottom));
  EXPECT_FALSE(Shown(form->restartBtn));
  EXPECT_FALSE(Shown(form->shopBtn));
  EXPECT_FALSE(Shown(form->skipBtn));
  // The fixture's limit of 90 s is 1 minute and 30 seconds, and the frame run by Open has not yet
  // taken a second off.
  EXPECT_EQ(form->superHardCountText->text, "01:30");
  screentest::Shot(engine, "screen_super_hard");
}

TEST_F(FormGameTest, CoinCounterCountsFromTheLastTarget) {
  Open([](PlayerRecord& r) {
    r.level = 4;
    r.coin = 100;
    r.isRate = true;
  });
  EXPECT_EQ(form->coinText->text, "100");
  record().coin = 1100;
  form->UpdateCoin();
  Run(0.5f);
  // Half a second in, the count must be strictly between its ends, which rules out both a jump to
  // the target and a late start.
  int midway = std::stoi(form->coinText->text);
  EXPECT_GT(midway, 100);
  EXPECT_LT(midway, 1100);
  // A second change mid-count starts from 1100 (the last target), not from the number shown.
  record().coin = 1200;
  form->UpdateCoin();
  Frame();
  EXPECT_GE(std::stoi(form->coinText->text), 1100);
  Run(1.1f);
  EXPECT_EQ(form->coinText->text, "1200");
  EXPECT_EQ(form->currentCoin, 1200);
}

TEST_F(FormGameTest, ResumeGatesOpenHalfASecondLater) {
  Open([](PlayerRecord& r) {
    r.level = 4;
    r.isRate = true;
  });
  form->PauseGame();
  EXPECT_TRUE(form->isPauseGame);
  EXPECT_FALSE(form->canWin);
  form->ResumeGame();
  EXPECT_FALSE(form->isPauseGame) << "board taps work again at once";
  // The two waits add up to 33 frames, with the gates still shut after 24 and open once the 30
  // frames of half a second have passed.
  Run(0.4f);
  EXPECT_FALSE(form->canWin);
  EXPECT_FALSE(form->canLose);
  Run(0.15f);
  EXPECT_TRUE(form->canWin);
  EXPECT_TRUE(form->canLose);
}

TEST_F(FormGameTest, ShopBadgeFollowsTheSpecialBadges) {
  Open([](PlayerRecord& r) {
    r.level = 4;
    r.isRate = true;
  });
  EXPECT_FALSE(Shown(form->shopNoti));
  // Calling back() on an empty vector is undefined, so the test stops here if the record has no
  // badges.
  ASSERT_FALSE(record().bracketSpecialNotiStatus.empty());
  record().bracketSpecialNotiStatus.back() = true;
  form->CheckShopNoti();
  EXPECT_TRUE(Shown(form->shopNoti));
}

TEST_F(FormGameTest, TimerText) {
  struct Case {
    int seconds;
    const char* text;
  };
  // Both parts are padded to two digits: 75 is 1 minute and 15 seconds, and 59 is the last value
  // before the minutes change.
  for (const Case& c : {Case{75, "01:15"}, Case{600, "10:00"}, Case{5, "00:05"}, Case{0, "00:00"}, Case{59, "00:59"}})
    EXPECT_EQ(FormGame::ConvertTimeToString(c.seconds), c.text);
}

// Each bar's button captions ("DRILL", "REMOVE", "HINT", "SKIP"; "REPLAY", "REMOVE", "HINT") share one size.
TEST_F(FormGameTest, TheCaptionsOfABarAreSetInOneSize) {
  Open();
  // The super-hard bar is fetched through BuiltPopup so that its buttons can be read without
  // opening that mode.
  for (const rt::Ref<rt::GameObject>& bar :
       {form->normalBottom, rt::Ref<rt::GameObject>(BuiltPopup(form->superHardBottom, form->superHardBottomPlace))}) {
    SCOPED_TRACE(bar->name);
    std::vector<const rt::Text*> captions;
    for (const rt::Transform* button : bar->transform().children())
      if (const rt::Transform* caption = button->Find("Caption")) captions.push_back(caption->gameObject().GetComponent<rt::Text>());
    // Children without a caption are skipped above, so this guards against a loop that passes by
    // comparing nothing.
    ASSERT_GE(captions.size(), 3u);
    for (const rt::Text* caption : captions) {
      ASSERT_TRUE(caption);
      EXPECT_EQ(caption->fontSize, captions[0]->fontSize) << caption->text << " against " << captions[0]->text;
    }
  }
}

TEST_F(FormGameTest, NormalScreenPicture) {
  Open([](PlayerRecord& r) {
    r.level = 11;
    r.coin = 2450;
    r.isRate = true;
    // A mark equal to the level keeps the challenge offer out of the picture.
    r.challengeLevelShown = 11;
  });
  Run(0.5f);
  screentest::Shot(engine, "screen_normal");
}

}  // namespace
}  // namespace boltfall::test
