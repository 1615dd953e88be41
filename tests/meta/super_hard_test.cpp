// Super-hard mode: the card views by level and status, buying, playing, replays and the win.
#include "meta/popup_super_hard.h"
#include "meta/popup_win_super_hard.h"
#include "meta/super_hard_card.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_rect_transform.h"
#include "tests/meta/meta_popup_fixture.h"

namespace boltfall::test {
namespace {

// Card() opens the list if it is hidden and leaves an open list as it is, so record values meant
// for the cards are set before the first call. An index past the end throws through at().
class SuperHardTest : public MetaPopupTest {
 protected:
  PopupSuperHard& list() { return Popup<PopupSuperHard>(form->popupSuperHard); }
  SuperHardCard& Card(int i) {
    if (!list().IsShown()) list().Show();
    return *list().cards.at(size_t(i));
  }
};

// At status 0 the level decides: with an unlock level of 20, record level 18 still gives REACH and
// 19 gives LOCK, because the record counts levels from 0. From status 1 on the level has no say,
// which the rows with level 0 prove.
TEST_F(SuperHardTest, ViewFollowsLevelAndStatus) {
  const SuperHardCardData data{0, 20, 100, 150};
  struct Case {
    int level, status;
    SuperHardCard::View view;
  } cases[] = {
      {18, 0, SuperHardCard::View::REACH}, {19, 0, SuperHardCard::View::LOCK}, {40, 0, SuperHardCard::View::LOCK},
      {0, 1, SuperHardCard::View::PLAY},   {0, 2, SuperHardCard::View::FAIL},  {0, 3, SuperHardCard::View::REPLAY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " status " << c.status);
    record().level = c.level;
    record().superHardCardStatus[0] = c.status;
    EXPECT_EQ(SuperHardCard::ViewFor(record(), data), c.view);
  }
}

TEST_F(SuperHardTest, CardsShowTheirTexts) {
  const SuperHardCardData first = config->superHardScript.allSuperHardCards.at(0);
  // One level below the point where the card could be bought, so card 0 takes the REACH view.
  record().level = first.levelUnlock - 2;
  record().superHardCardStatus[1] = 3;
  record().superHardBest[1] = 42;
  SuperHardCard& reach = Card(0);
  EXPECT_EQ(reach.shownView(), SuperHardCard::View::REACH);
  EXPECT_TRUE(Shown(reach.reachCardGO));
  EXPECT_FALSE(Shown(reach.lockCardGO));
  EXPECT_EQ(reach.reachLevelText->text, "Level 1");
  EXPECT_EQ(reach.reachLevelTargetText->text, "Reach\nLevel " + std::to_string(first.levelUnlock));
  EXPECT_EQ(Card(1).replayBestText->text, "42s");
  EXPECT_EQ(list().cards.size(), config->superHardScript.allSuperHardCards.size());
}

// Every picture of a card (coin icons, locks, buttons) lies inside the card, in each of its views.
TEST_F(SuperHardTest, EachViewOfACardKeepsItsPicturesInsideTheCard) {
  SuperHardCard& card = Card(0);
  // Converts two opposite corners and rebuilds the box from their minimum and distance, so it
  // keeps a positive size even if the transform flips an axis.
  auto screenBox = [](const rt::GameObject& go) {
    const auto* rect = go.GetComponent<rt::RectTransform>();
    const rt::Rect r = rect->rect();
    const rt::Affine2 m = rect->LocalToScreen();
    const rt::Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.w, r.y + r.h});
    return rt::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  };
  constexpr float kTolerance = 0.5f;  // screen pixels
  for (const rt::Ref<rt::GameObject>& view :
       {card.reachCardGO, card.lockCardGO, card.playCardGO, card.failCardGO, card.replayCardGO}) {
    SCOPED_TRACE(view->name);
    const rt::Rect outer = screenBox(*view);
    // Passing true includes inactive objects. A card shows one view at a time, so without it the
    // pictures in the hidden views would go unchecked.
    for (const rt::Image* image : view->GetComponentsInChildren<rt::Image>(true)) {
      const rt::Rect inner = screenBox(image->gameObject());
      EXPECT_TRUE(inner.x >= outer.x - kTolerance && inner.y >= outer.y - kTolerance &&
                  inner.x + inner.w <= outer.x + outer.w + kTolerance && inner.y + inner.h <= outer.y + outer.h + kTolerance)
          << image->gameObject().name << " (parent " << image->gameObject().transform().parent()->gameObject().name
          << ") overhangs the card: " << inner.x << ".." << inner.x + inner.w << " in " << outer.x << ".." << outer.x + outer.w;
    }
  }
}

TEST_F(SuperHardTest, BuyingWithExactlyThePriceLeavesNothingAndShowsPlay) {
  const SuperHardCardData first = config->superHardScript.allSuperHardCards.at(0);
  // The lowest record level at which the card is for sale, leaving the price as the only obstacle.
  record().level = first.levelUnlock - 1;
  record().coin = first.coinUnlock - 1;
  SuperHardCard& card = Card(0);
  card.BuyPlay();
  EXPECT_EQ(record().superHardCardStatus[0], 0) << "one coin short";
  EXPECT_EQ(card.shownView(), SuperHardCard::View::LOCK);

  record().coin = first.coinUnlock;
  card.BuyPlay();
  EXPECT_EQ(record().coin, 0);
  EXPECT_EQ(record().superHardCardStatus[0], 1);
  EXPECT_EQ(card.shownView(), SuperHardCard::View::PLAY);
  EXPECT_EQ(card.playRewardText->text, std::to_string(first.coinReward));
  // The record loses the coins at once, but the number on screen counts down over
  // kCoinCountSeconds. Only after that time do the text and existingCoin have to agree with the
  // record.
  Run(PopupSuperHard::kCoinCountSeconds + 0.1f);
  EXPECT_EQ(list().coinText->text, "0");
  EXPECT_EQ(list().existingCoin, 0);
}

// Play() moves the status from 1 to 2 as the level starts, not when it ends, so a play that is
// never won is left in the FAIL view. Replay() leaves a won card at 3, so losing a replay cannot
// take the win away.
TEST_F(SuperHardTest, PlayMarksThePlayAndReplayKeepsTheStatus) {
  record().superHardCardStatus[2] = 1;
  Card(2).Play();
  EXPECT_TRUE(record().isSuperHard);
  EXPECT_EQ(record().superHardLevel, 2);
  EXPECT_EQ(record().superHardCardStatus[2], 2);
  ASSERT_TRUE(RunUntilReload());

  // Play() has set this flag, so it is cleared to show that Replay() sets it by itself.
  record().isSuperHard = false;
  record().superHardCardStatus[1] = 3;
  Card(1).Replay();
  EXPECT_TRUE(record().isSuperHard);
  EXPECT_EQ(record().superHardLevel, 1);
  EXPECT_EQ(record().superHardCardStatus[1], 3);
}

// RecordWin() returns the coins paid for this win. The first win stores 80 and pays 100, a slower
// 95 changes nothing, and a faster 61 lowers the best time without paying. The purse therefore
// ends at 10 + 100 = 110.
TEST_F(SuperHardTest, WinsKeepTheBestTimeAndPayOnlyTheFirst) {
  record().superHardLevel = 0;
  record().coin = 10;
  struct Step {
    int seconds, best, paid;
  } steps[] = {{80, 80, 100}, {95, 80, 0}, {61, 61, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.seconds);
    EXPECT_EQ(PopupWinSuperHard::RecordWin(record(), s.seconds, 100), s.paid);
    EXPECT_EQ(record().superHardBest[0], s.best);
    EXPECT_EQ(record().superHardCardStatus[0], 3);
  }
  EXPECT_EQ(record().coin, 110);
}

// Showing the popup is what records the win, so the second Show() stands for a second win of the
// same level. Its 90 seconds are slower than 75, so the best time stays and the reward is hidden.
TEST_F(SuperHardTest, WinPopupShowsTheRewardOnTheFirstWinOnly) {
  record().superHardLevel = 1;
  // The card index must match superHardLevel above, since the popup looks up the reward for the
  // level being played.
  const int reward = config->superHardScript.allSuperHardCards.at(1).coinReward;
  form->currentSuperHardTime = 75;
  PopupWinSuperHard& win = Popup<PopupWinSuperHard>(form->popupWinSuperHard);
  win.Show();
  EXPECT_TRUE(Shown(win.coinHolder));
  EXPECT_EQ(win.coinText->text, "+" + std::to_string(reward));
  EXPECT_EQ(win.bestText->text, "Best Time: 75s");
  win.Hide();
  form->currentSuperHardTime = 90;
  win.Show();
  EXPECT_FALSE(Shown(win.coinHolder));
  EXPECT_EQ(win.bestText->text, "Best Time: 75s");
  // Leaving the popup also ends super-hard mode; with the flag still set, the reload would not
  // return to normal play.
  win.Continue();
  EXPECT_FALSE(record().isSuperHard);
  EXPECT_TRUE(RunUntilReload());
}

}  // namespace
}  // namespace boltfall::test
