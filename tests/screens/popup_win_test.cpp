/*
 * Wins levels on the game screen and checks what the win popup shows, what its claims pay and
 * which level comes next. A victory is followed by a celebration and then the popup; a claim
 * writes the coins and the level into the player record, after which the coin counter runs and the
 * progress popup opens, or a challenge reloads. The base prize is 700 coins, or 300 for a
 * challenge, and the swinging needle or the finish panel multiplies it. The level choice is also
 * tested alone, on a bare record with seeded random numbers.
 */
#include "screens/popup_win.h"

#include "tests/screens/game_screen_fixture.h"
#include "tests/screens/screen_shots.h"

namespace boltfall::test {
namespace {

class PopupWinTest : public GameScreenTest {
 protected:
  // Opens a level and wins it; returns once the win popup is up.
  void Win(int level, int coin = 0, bool challengeMode = false) {
    // Both level fields start equal: one counts the levels passed, the other picks the entry in
    // the level list, and they part only past the end of that list.
    Open([&](PlayerRecord& r) {
      r.level = level;
      r.indexLevel = level;
      r.coin = coin;
      r.isRate = true;
      r.challengeLevelShown = level;
      r.isChallenge = challengeMode;
    });
    levels->Victory();
    // The two checks bracket the popup's arrival between 1.3 and 1.5 seconds after the victory.
    // Waits in the tests count from the later moment.
    Run(1.3f);
    ASSERT_FALSE(Shown(form->popupWin)) << "the celebration comes first";
    Run(0.2f);
    ASSERT_TRUE(Shown(form->popupWin));
  }
  PopupWin& win() { return *form->popupWin; }
};

// The zones mirror around zero, and an edge belongs to the lower multiplier: 65 degrees pays x2
// and 64.9 pays x3, 22.5 pays x3 and 22.4 pays x5.
TEST_F(PopupWinTest, NeedleZonesSetTheMultiplier) {
  struct Case {
    float degrees;
    int multiplier;
  };
  const Case cases[] = {{70, 2}, {65, 2}, {-65, 2}, {64.9f, 3}, {30, 3}, {22.5f, 3}, {-22.5f, 3}, {22.4f, 5}, {10, 5},
                        {0, 5}};
  for (const Case& c : cases) EXPECT_EQ(PopupWin::MultiplierAt(c.degrees), c.multiplier) << c.degrees;
}

TEST_F(PopupWinTest, NeedleClaimPaysTheZoneUnderTheNeedle) {
  // Payments are 700 times the zone's multiplier, so 2100 stands for x3. The angles 65 and 22.5
  // lie exactly on zone edges.
  for (auto [degrees, paid] : {std::pair{70.f, 1400}, {30.f, 2100}, {22.5f, 2100}, {10.f, 3500}, {65.f, 1400}}) {
    SCOPED_TRACE(degrees);
    Win(1, 50);  // second level: the free needle
    EXPECT_TRUE(Shown(win().spinNoAds));
    EXPECT_FALSE(Shown(win().spinAds));
    // Longer than the 1.5 seconds after which the plain claim is visible on later levels, so its
    // absence here is not just a matter of waiting.
    Run(1.6f);
    EXPECT_FALSE(Shown(win().claimNormal)) << "no plain claim before the third level";
    // The needle must be stopped before it is placed, or the next frame of the swing would move it
    // away from the tested angle.
    win().spinTween.Pause();
    win().SpinStep(degrees);
    EXPECT_EQ(win().claimMultiTextNoAds->text, "CLAIM x" + std::to_string(paid / 700));
    EXPECT_EQ(win().coinMultiTextNoAds->text, std::to_string(paid));
    win().ClaimNoAds();
    // The record changes at the moment of the claim; the number on screen catches up later, once
    // the counter has run.
    EXPECT_EQ(record().coin, 50 + paid);
    EXPECT_EQ(record().level, 2);
    EXPECT_EQ(record().indexLevel, 2);
    Run(0.8f);
    EXPECT_EQ(win().coinText->text, std::to_string(50 + paid));
    EXPECT_EQ(progress->shown, 1);
    EXPECT_FALSE(win().gameObject().activeInHierarchy()) << "the win popup stays under the progress popup";
  }
}

// Level 6 is inside the second special target segment (5 to 12), away from its end.
constexpr int kMidSegmentLevel = 6;

TEST_F(PopupWinTest, NeedleSwingsBetweenItsEnds) {
  Win(kMidSegmentLevel);
  // Starting both extremes at 0 means the needle has to reach past 70 degrees on either side, into
  // both x2 zones, without leaving the range of 80.
  float lowest = 0, highest = 0;
  for (int i = 0; i < 120; ++i) {
    Frame();
    lowest = std::min(lowest, win().spinArrow->localRotation());
    highest = std::max(highest, win().spinArrow->localRotation());
  }
  EXPECT_LT(lowest, -70);
  EXPECT_GT(highest, 70);
  EXPECT_GE(lowest, -80);
  EXPECT_LE(highest, 80);
  screentest::Shot(engine, "popup_win_needle");
}

TEST_F(PopupWinTest, RewardedNeedleClaimFailsAndSwingsOnOrPays) {
  Win(kMidSegmentLevel, 10);
  EXPECT_TRUE(Shown(win().spinAds));
  // The failed ad comes first, to show that it pays nothing and keeps the level. The same popup
  // then accepts a second claim.
  ads->isMkt = false;  // no ad network: the rewarded ad fails
  win().ClaimAds();
  EXPECT_TRUE(win().spinTween.IsPlaying()) << "a failed ad lets the needle swing again";
  EXPECT_EQ(record().coin, 10);
  EXPECT_EQ(record().level, kMidSegmentLevel);
  ads->isMkt = true;
  // The failed ad set the needle swinging again, so it is paused anew. At 0 degrees it pays x5, 5
  // * 700 = 3500.
  win().spinTween.Pause();
  win().SpinStep(0);
  win().ClaimAds();
  EXPECT_EQ(record().coin, 10 + 3500);
  EXPECT_EQ(record().level, kMidSegmentLevel + 1);
  Run(0.8f);
  EXPECT_EQ(progress->shown, 1);
}

TEST_F(PopupWinTest, PlainClaimShowsLateAndPaysTheBase) {
  Win(kMidSegmentLevel, 0);
  EXPECT_FALSE(Shown(win().claimNormal));
  Run(1.5f);
  EXPECT_TRUE(Shown(win().claimNormal));
  EXPECT_EQ(win().coinClaimText->text, "CLAIM 700");
  win().Claim();
  EXPECT_EQ(record().coin, 700);
  EXPECT_EQ(record().level, kMidSegmentLevel + 1);
  // The progress popup is due 1.0 second after the claim, so it is checked just before, at 0.9,
  // and just after, at 1.1.
  Run(0.9f);
  EXPECT_EQ(progress->shown, 0);
  Run(0.2f);
  EXPECT_EQ(progress->shown, 1) << "the counter (0.5 s), then 0.5 s";
}

TEST_F(PopupWinTest, PlainClaimWithTheGiftAddsFiveCoins) {
  Win(kMidSegmentLevel, 0);
  ads->isGift = true;
  // The 700 coins are paid at once, while the 5 of the gift arrive when the coin lands. The gift
  // flag is already cleared during the flight, and the progress popup waits for the flight to end.
  win().Claim();
  Run(0.5f);
  EXPECT_FALSE(ads->isGift);
  EXPECT_TRUE(Shown(form->interReward)) << "the coin flies";
  EXPECT_EQ(record().coin, 700);
  Run(1.5f);
  EXPECT_EQ(record().coin, 705);
  EXPECT_FALSE(Shown(form->interReward));
  Run(0.6f);
  EXPECT_EQ(progress->shown, 1);
  EXPECT_EQ(win().coinText->text, "705");
}

TEST_F(PopupWinTest, WinWithTheGiftFliesCoinsBeforeThePopup) {
  // The Win helper does not fit here, because it expects the popup 1.5 seconds after the victory.
  // With a gift the coins are in the record by 2.9 seconds and the popup is up by 3.5.
  Open([](PlayerRecord& r) {
    r.level = 4;
    r.isRate = true;
    r.challengeLevelShown = 4;
  });
  ads->isGift = true;
  levels->Victory();
  Run(1.5f);
  EXPECT_FALSE(Shown(form->popupWin));
  Run(0.5f);
  screentest::Shot(engine, "win_celebration_gift");
  Run(0.9f);  // the flight: 0.6 s pop and 0.8 s move
  EXPECT_EQ(record().coin, 5);
  EXPECT_FALSE(Shown(form->popupWin));
  Run(0.6f);
  EXPECT_TRUE(Shown(form->popupWin));
}

// A challenge pays its own prize, leaves the level alone, clears the challenge flag and reloads
// the scene.
TEST_F(PopupWinTest, ChallengeClaimPaysThreeHundredAndGoesBack) {
  Win(10, 0, true);
  EXPECT_FALSE(Shown(win().skinGO));
  Run(1.5f);
  EXPECT_EQ(win().coinClaimText->text, "CLAIM 300");
  win().Claim();
  EXPECT_EQ(record().coin, 300);
  EXPECT_EQ(record().level, 10) << "a challenge does not advance the level";
  EXPECT_FALSE(record().isChallenge);
  EXPECT_TRUE(RunUntilReload());
}

// The finish panel: the win that completes a special target segment.
TEST_F(PopupWinTest, FinishPanelOffersTheSegmentSkin) {
  ASSERT_GT(config->totalTarget, 3);
  // The last level of the first segment that ends from the fourth level on.
  int level = -1;
  // Tries levels by writing them into the record and letting the config recompute its target data;
  // a segment is complete when target and progress are equal. The search starts at 3 because the
  // lowest levels show the free needle instead.
  for (int l = 3; l < config->totalTarget && level < 0; ++l) {
    record().level = l;
    config->UpdateSpecialTargetData();
    if (config->currentTarget == config->currentTargetProgress) level = l;
  }
  ASSERT_GE(level, 0);
  // The first pass takes the skin through the ad, which sets its status to 2 and pays the
  // multiplied prize. The second claims plainly, which sets the status to 1 and pays 700.
  for (bool own : {true, false}) {
    SCOPED_TRACE(own);
    Win(level, 0);
    // Copied before the claim, because the claim advances the level and the current target may
    // move on with it.
    const CardSpecialUnit unit = config->specialCardUnits.at(size_t(config->currentTargetIndex));
    EXPECT_TRUE(Shown(win().finishGO));
    EXPECT_TRUE(Shown(win().finishAds));
    EXPECT_FALSE(Shown(win().spinGO));
    EXPECT_EQ(win().extraMultiText->text, "X" + std::to_string(win().defaultMultiIndex));
    // The panel shows what the claim pays.
    EXPECT_EQ(win().finishExtraCoinText->text, std::to_string(700 * win().defaultMultiIndex));
    screentest::Shot(engine, "popup_win_finish");
    if (own) win().ClaimAdsFinish();
    else {
      Run(1.5f);
      win().Claim();
    }
    // The three kinds of skin keep their status in separate lists, so the card type decides which
    // one is checked.
    const std::vector<int32_t>& unlock = unit.cardType == CardType::SCREW    ? record().screwSpecialUnlockStatus
                                         : unit.cardType == CardType::BRACKET ? record().bracketSpecialUnlockStatus
                                                                              : record().backSpecialUnlockStatus;
    EXPECT_EQ(unlock.at(size_t(unit.cardId)), own ? 2 : 1);
    EXPECT_EQ(record().coin, own ? 700 * win().defaultMultiIndex : 700);
    EXPECT_EQ(record().level, level + 1);
    if (own && unit.cardType == CardType::SCREW) {
      EXPECT_TRUE(record().isScrewSpecial);
      EXPECT_EQ(record().screwCurrent, unit.cardId);
    }
    // Locks the skins again so that the status left by the first pass cannot influence the second.
    record().screwSpecialUnlockStatus.assign(record().screwSpecialUnlockStatus.size(), 0);
    record().bracketSpecialUnlockStatus.assign(record().bracketSpecialUnlockStatus.size(), 0);
    record().backSpecialUnlockStatus.assign(record().backSpecialUnlockStatus.size(), 0);
  }
}

TEST_F(PopupWinTest, SkinPanelShowsTheWayToTheNextSkin) {
  ASSERT_GT(config->totalTarget, 5);
  Win(1);
  EXPECT_TRUE(Shown(win().skinGO));
  EXPECT_FALSE(Shown(win().finishGO)) << "a free needle below the third level";
  screentest::Shot(engine, "popup_win_free");
  // Puts the player beyond the last target, where no segment is left to fill.
  Win(config->totalTarget);
  EXPECT_FALSE(Shown(win().skinGO)) << "past the last target no skin is on the way";
}

TEST(AdvanceLevel, InsideTheListTheNextLevel) {
  PlayerRecord record;
  rt::RandomSource random(3);
  record.level = 3;
  record.indexLevel = 3;
  PopupWin::AdvanceLevel(record, 10, random);
  EXPECT_EQ(record.level, 4);
  EXPECT_EQ(record.indexLevel, 4);
}

// Past the end: a level from the sixth on, inside the list, never the one just played, even when
// the one just played is the last and the draw hits it.
TEST(AdvanceLevel, PastTheListARandomOtherLevelFromTheSixth) {
  // The list index counts from 0, so the sixth level is index 5 and the allowed results are 5 to 9
  // without the one just played. Five played levels with 200 seeds make 1000 draws, enough to hit
  // the excluded level many times.
  constexpr int kCount = 10;
  for (int played = 5; played < kCount; ++played) {
    for (uint32_t seed = 0; seed < 200; ++seed) {
      PlayerRecord record;
      // Far past the list's 10 entries: the level number keeps counting up to 31, although the
      // index is drawn at random.
      record.level = 30;
      record.indexLevel = played;
      rt::RandomSource random(seed);
      PopupWin::AdvanceLevel(record, kCount, random);
      EXPECT_EQ(record.level, 31);
      EXPECT_GE(record.indexLevel, 5);
      EXPECT_LT(record.indexLevel, kCount);
      EXPECT_NE(record.indexLevel, played);
    }
  }
  PlayerRecord last;
  // The border case: level 9 is the last inside the list, and the next number, 10, is the first
  // without an entry of its own. The draw must then give 5 to 8, since 9 was just played.
  last.level = kCount - 1;
  last.indexLevel = kCount - 1;
  rt::RandomSource random(1);
  PopupWin::AdvanceLevel(last, kCount, random);
  EXPECT_EQ(last.level, kCount);
  EXPECT_GE(last.indexLevel, 5);
  EXPECT_LT(last.indexLevel, kCount - 1);
}

}  // namespace
}  // namespace boltfall::test
