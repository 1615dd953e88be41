// Level and journey progress: chests by stage targets, both chests on one win, the card draw and
// its stop, cards never given, and the hidden level track.
#include <algorithm>

#include "catalogue/shop_record.h"
#include "meta/popup_claim_prize.h"
#include "meta/popup_progress.h"
#include "runtime/ui/ui_layout.h"
#include "runtime/ui/ui_rect_transform.h"
#include "tests/meta/meta_popup_fixture.h"
#include "tests/screens/screen_shots.h"

namespace boltfall::test {
namespace {

class ProgressTest : public MetaPopupTest {
 protected:
  // Looked up through `form` on each call, because a scene reload replaces the form and its
  // popups, and a kept reference would point at the old ones.
  PopupProgress& progress() { return Popup<PopupProgress>(form->popupProgress); }
  PopupClaimPrize& prize() { return Popup<PopupClaimPrize>(form->popupClaimPrize); }

  // One claimed win: the progress popup shows, runs its steps, and closes again (as the scene
  // reload would). Returns which chests opened.
  std::pair<bool, bool> Win() {
    // Show starts the count, and 1.2 seconds are enough for the steps to finish and set both
    // flags. Continue is not pressed, so no reload happens and one scene can serve many wins in a
    // row.
    progress().Show();
    Run(1.2f);
    const std::pair<bool, bool> opened{progress().isCompleteLevelProgress, progress().isCompleteJourneyProgress};
    Run(0.6f);  // the prize popup, if any
    progress().Hide();
    prize().Hide();
    return opened;
  }
  // Marks every entry as owned, including those a chest does not give, so tests can clear a single
  // entry and know exactly what is left.
  void OwnEveryPrizeCard() {
    for (CardType type : {CardType::SCREW, CardType::BRACKET, CardType::BACK}) {
      std::vector<bool>& list = UnlockList(record(), type);
      std::fill(list.begin(), list.end(), true);
    }
  }
};

// A fill is cut from a bar drawn at the fill's own size (no lens from a stretched pill), and the
// prize icon at the bar's left end is drawn over the bar, never under its fill.
TEST_F(ProgressTest, BarFillsKeepTheirShapeAndLeaveThePrizeIconOnTop) {
  for (const rt::Ref<rt::Image>& fill : {progress().levelProgressFill, progress().journeyProgressFill}) {
    ASSERT_TRUE(fill && fill->sprite);
    const rt::Rect shown = fill->gameObject().GetComponent<rt::RectTransform>()->rect();
    const rt::Rect drawn = fill->sprite->rect;
    // Compares width to height on both sides: a sprite with the same ratio as its element is
    // scaled evenly, so its round ends stay round.
    EXPECT_NEAR(drawn.w / drawn.h, shown.w / shown.h, 0.05f) << "the fill's bar is stretched";
    // The fill sits in the track and the track in the well. Later siblings are drawn over earlier
    // ones, so an icon has to come after the track to stay visible.
    const rt::Transform& track = *fill->gameObject().transform().parent();
    const rt::Transform& well = *track.parent();
    bool iconAfterTrack = false;
    // Starts just past the track. The rfind call with position 0 tests whether a name begins with
    // "Icon".
    for (size_t i = size_t(track.GetSiblingIndex()) + 1; i < well.childCount(); ++i)
      iconAfterTrack |= well.GetChild(i)->gameObject().name.rfind("Icon", 0) == 0;
    EXPECT_TRUE(iconAfterTrack) << well.gameObject().name << ": the prize icon is drawn under the bar";
  }
}

// The last target repeats once the table runs out, so chests open at 3, 3+5=8, 13 and 18. That
// makes four stages, and the eighteenth win leaves the progress at 0.
TEST_F(ProgressTest, LevelChestOpensOnTheThirdWinThenEveryFifth) {
  progress().allLevelTargets = {3, 5};
  // A target of 100 keeps the journey chest out of these 18 wins.
  progress().allJourneyTargets = {100};
  std::vector<int> chestWins;
  for (int win = 1; win <= 18; ++win)
    if (Win().first) chestWins.push_back(win);
  EXPECT_EQ(chestWins, (std::vector<int>{3, 8, 13, 18}));
  EXPECT_EQ(record().currentLevelStage, 4);
  EXPECT_EQ(record().currentLevelProgress, 0);
  // The record is already back at 0, but the label keeps showing the full count of the chest just
  // opened.
  EXPECT_EQ(progress().levelProgressText->text, "5/5");
}

TEST_F(ProgressTest, StepsFillTheBarAndWriteTheCount) {
  progress().allLevelTargets = {3, 5};
  record().currentLevelProgress = 1;
  progress().Show();
  // Right after Show the bar still has the state before the win, 1 of 3. The step to 2 of 3 comes
  // with the frames that follow.
  EXPECT_FLOAT_EQ(progress().levelProgressFill->fillAmount, 1.f / 3);
  EXPECT_EQ(progress().levelProgressText->text, "1/3");
  Run(1.0f);
  EXPECT_FLOAT_EQ(progress().levelProgressFill->fillAmount, 2.f / 3);
  EXPECT_EQ(progress().levelProgressText->text, "2/3");
  EXPECT_EQ(record().currentLevelProgress, 2);
  EXPECT_TRUE(Shown(progress().continueBtn)) << "no chest: the continue button appears";
  EXPECT_FALSE(prize().IsShown());
}

TEST_F(ProgressTest, BothChestsOnOneWinShowACardAndABooster) {
  progress().allLevelTargets = {1};
  progress().allJourneyTargets = {1};
  // A copy, not a reference, so it keeps the amounts from before the win.
  const PlayerRecord before = record();
  progress().Show();
  Run(1.6f);
  ASSERT_TRUE(prize().IsShown());
  EXPECT_TRUE(Shown(prize().levelItemHolder));
  EXPECT_TRUE(Shown(prize().journeyItemHolder));
  // The chest may pay out any of the three boosters, so only their sum is sure to rise by one.
  EXPECT_EQ(record().boosterDrill + record().boosterScrew + record().boosterHint,
            before.boosterDrill + before.boosterScrew + before.boosterHint + 1);
  int newCards = 0;
  for (CardType type : {CardType::SCREW, CardType::BRACKET, CardType::BACK})
    newCards += int(std::count(UnlockList(record(), type).begin(), UnlockList(record(), type).end(), true));
  EXPECT_EQ(newCards, 1);
  // Coins replace a card only when none can be drawn, and here one was.
  EXPECT_FALSE(Shown(prize().coinGO));
  prize().Continue();
  EXPECT_TRUE(RunUntilReload());
}

TEST_F(ProgressTest, DrawStartingWithBracketsFallsThroughToTheScrewLeft) {
  OwnEveryPrizeCard();
  // Screw 3 is the only card left. The draw is told to start at series 1, the brackets, finds
  // nothing there and has to go on until it reaches the screws.
  UnlockList(record(), CardType::SCREW)[3] = false;
  rt::RandomSource random(7);
  std::optional<CardData> card = PopupClaimPrize::GiveCard(record(), *config, 1, random);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->cardType, CardType::SCREW);
  EXPECT_EQ(card->cardId, 3);
  EXPECT_TRUE(record().screwUnlockStatus[3]);
  // A drawn card is also put to use at once, not just unlocked.
  EXPECT_EQ(record().screwCurrent, 3);
  EXPECT_FALSE(record().isScrewSpecial);
}

TEST_F(ProgressTest, DrawStopsAfterEachSeriesOnceAndTheChestPaysCoins) {
  OwnEveryPrizeCard();
  record().bracketUnlockStatus[0] = false;  // the all-owned test still sees a card, the draw none
  ASSERT_FALSE(PopupClaimPrize::AllCardsOwned(record(), *config));
  rt::RandomSource random(1);
  // Whichever series comes first, the draw has to return empty after trying all three, and not
  // keep circling in search of the bracket it may not give.
  for (int first = 0; first < 3; ++first) EXPECT_FALSE(PopupClaimPrize::GiveCard(record(), *config, first, random));

  progress().allLevelTargets = {1};
  progress().allJourneyTargets = {100};
  // Read before the popup is shown, so the difference is exactly what the chest paid.
  const int coins = record().coin;
  progress().Show();
  Run(1.6f);
  ASSERT_TRUE(prize().IsShown());
  EXPECT_TRUE(Shown(prize().coinGO));
  EXPECT_EQ(record().coin, coins + PopupClaimPrize::kNoCardCoins);
}

TEST_F(ProgressTest, FirstCardsLastScrewAndDefaultScrewsAreNeverGiven) {
  // Make screw 2 a DEFAULT card: owned from the start, never a prize.
  config->screwCardData.allCardDatas[2].cardPurchaseType = CardPurchaseType::DEFAULT;
  const int screws = int(config->screwCardData.allCardDatas.size());
  const int brackets = int(config->bracketCardData.allCardDatas.size());
  const int backs = int(config->backCardData.allCardDatas.size());
  rt::RandomSource random(3);
  int given = 0;
  // Each drawn card becomes owned, so the supply shrinks until GiveCard returns nothing and the
  // loop ends. given % 3 moves the starting series on after each card.
  while (std::optional<CardData> card = PopupClaimPrize::GiveCard(record(), *config, given % 3, random)) {
    ++given;
    EXPECT_NE(card->cardId, 0) << CardTypeName(card->cardType);
    if (card->cardType == CardType::SCREW) {
      EXPECT_NE(card->cardId, screws - 1);
      EXPECT_NE(card->cardId, 2);
    }
  }
  // Three screws are held back (the first, the last and the DEFAULT card 2), and one card each
  // from brackets and backs. With 10 screws, for example, 7 would be given.
  EXPECT_EQ(given, (screws - 3) + (brackets - 1) + (backs - 1));
  for (CardType type : {CardType::SCREW, CardType::BRACKET, CardType::BACK})
    EXPECT_FALSE(UnlockList(record(), type)[0]) << CardTypeName(type);
  EXPECT_FALSE(record().screwUnlockStatus[size_t(screws - 1)]);
}

TEST_F(ProgressTest, HiddenLevelTrackNeverOpensAndKeepsItsProgress) {
  OwnEveryPrizeCard();
  ASSERT_TRUE(PopupClaimPrize::AllCardsOwned(record(), *config));
  // A target of 1 would open the level chest on each win if the track still counted, so three wins
  // without one show that it stands still.
  progress().allLevelTargets = {1};
  progress().allJourneyTargets = {100};
  record().currentLevelProgress = 0;
  for (int win = 0; win < 3; ++win) {
    const auto [level, journey] = Win();
    EXPECT_FALSE(level);
    EXPECT_FALSE(journey);
  }
  EXPECT_FALSE(Shown(progress().levelProgressGO));
  EXPECT_EQ(record().currentLevelProgress, 0);
  EXPECT_EQ(record().currentLevelStage, 0);
  EXPECT_EQ(record().currentJourneyProgress, 3) << "the journey track counts on";
  // With the level track hidden, the journey track moves to a place of its own.
  const rt::Vec2 at = progress().journeyProgressGO->GetComponent<rt::RectTransform>()->anchoredPosition;
  EXPECT_FLOAT_EQ(at.x, PopupProgress::kJourneyAlonePosition.x);
  EXPECT_FLOAT_EQ(at.y, PopupProgress::kJourneyAlonePosition.y);
}

TEST_F(ProgressTest, BadTargetTablesAreErrors) {
  // An empty table and a target of 0 both throw. A stage beyond the end is allowed and takes the
  // last entry, so stage 9 of {3, 5} gives 5.
  EXPECT_THROW(PopupProgress::TargetOf({}, 0, "allLevelTargets"), std::invalid_argument);
  EXPECT_THROW(PopupProgress::TargetOf({3, 0}, 1, "allLevelTargets"), std::invalid_argument);
  EXPECT_EQ(PopupProgress::TargetOf({3, 5}, 9, "allLevelTargets"), 5);
}

// Screen rectangle (y down) of a UI element.
struct ScreenSpan {
  // Screen y grows downwards, so top is the smaller number.
  float top, bottom;
};
// Converts the lower and upper left corners to the screen, which is enough for an element that is
// not rotated. The conversion may flip y, so min and max decide which one is the top.
ScreenSpan SpanOf(const rt::GameObject& go) {
  const rt::Rect r = rt::ElementRect(go);
  const rt::Affine2 toScreen = rt::ElementToScreen(go);
  const float a = toScreen.Apply({r.x, r.y}).y, b = toScreen.Apply({r.x, r.y + r.h}).y;
  return {std::min(a, b), std::max(a, b)};
}

// Whatever the chests paid, the prizes sit in the middle of the room between the title ribbon and
// the continue button, and fill it: no wide empty band above or below them.
TEST_F(ProgressTest, ChestPrizesSitInTheMiddleOfTheirPanel) {
  struct Case {
    const char* name;
    bool level, journey;
  };
  for (const Case& c : {Case{"skin chest", true, false}, Case{"booster chest", false, true}, Case{"both", true, true}}) {
    SCOPED_TRACE(c.name);
    prize().Show();
    // Sets the prizes directly, without playing a win through the progress popup, so each mix of
    // chests can be tried.
    prize().Setup(c.level, c.journey);
    Run(0.8f);  // the pop-in
    screentest::Shot(engine, std::string("chest_") + c.name);
    const rt::Transform& panel = *prize().levelItemHolder->transform().parent();
    const ScreenSpan ribbon = SpanOf(panel.Find("Ribbon")->gameObject());
    const ScreenSpan button = SpanOf(panel.Find("ContinueBtn")->gameObject());
    // The start values lie far outside the screen, so the first visible holder replaces both.
    // After the loop they span all visible prizes.
    float top = 1e9f, bottom = -1e9f, itemsHeight = 0;
    for (const rt::Ref<rt::GameObject>& holder : {prize().levelItemHolder, prize().journeyItemHolder}) {
      // A single chest shows only one holder, and the hidden one must not stretch the span.
      if (!Shown(holder)) continue;
      const ScreenSpan item = SpanOf(*holder);
      top = std::min(top, item.top);
      bottom = std::max(bottom, item.bottom);
      itemsHeight += item.bottom - item.top;
    }
    ASSERT_GT(itemsHeight, 0) << "no prize shown";
    // With the ribbon ending at 700, prizes from 760 to 1240 and the button at 1300, both gaps are
    // 60. They sum to 120, well under the prize height of 480, so the panel counts as filled.
    const float above = top - ribbon.bottom, below = button.top - bottom;
    EXPECT_GE(above, 0) << "a prize reaches under the ribbon";
    EXPECT_GE(below, 0) << "a prize reaches under the button";
    EXPECT_NEAR(above, below, 4) << "the prizes are not in the middle";
    EXPECT_LT(above + below, itemsHeight) << "the panel is mostly empty around its prizes";
    prize().Hide();
  }
}

}  // namespace
}  // namespace boltfall::test
