// The skin shop: pages per strip, paging limits, drag threshold, badges, buying and equipping.
#include "meta/popup_shop.h"
#include "meta/shop_card.h"
#include "meta/shop_special_card.h"
#include "meta/swipe_controller.h"
#include "screens/bubble_placement.h"
#include "screens/ui_kit_art.h"
#include "tests/meta/meta_popup_fixture.h"
#include "tests/screens/screen_shots.h"

namespace boltfall::test {
namespace {

// The helpers reach the popup through the form anew on each call, and the catalogue, record and
// ads come from the base fixture. Set those up before Show() when a test depends on what the shop
// reads as it opens.
class ShopTest : public MetaPopupTest {
 protected:
  PopupShop& shop() { return Popup<PopupShop>(form->popupShop); }
  // Counts visible dots instead of taking the size of the list, so a hidden dot left in allDots is
  // not taken for a page.
  int PagesShown(const std::vector<rt::Ref<rt::GameObject>>& dots) {
    int n = 0;
    for (auto& d : dots) n += Shown(d) ? 1 : 0;
    return n;
  }
};

// Pages round up and never drop below one: 12 cards at 6 a page fill 2 pages, 13 need 3, and an
// empty catalogue still has 1. The second half checks that the opened popup applies the same rule
// to its paging limit and its dots.
TEST_F(ShopTest, PageCountAtAndPastAFullPage) {
  struct Case {
    int cards, perPage, pages;
  } cases[] = {{6, 6, 1}, {7, 6, 2}, {12, 6, 2}, {13, 6, 3}, {0, 6, 1}, {3, 3, 1}, {4, 3, 2}};
  for (const Case& c : cases) EXPECT_EQ(PopupShop::PagesFor(c.cards, c.perPage), c.pages) << c.cards;

  auto& screws = config->screwCardData.allCardDatas;
  screws.resize(size_t(shop().maxCardPerPage));
  shop().Show();
  EXPECT_EQ(shop().swipController->maxPage, 1);
  EXPECT_EQ(PagesShown(shop().allDots), 1);
  shop().Hide();
  // The copy gets the old list size as its id, continuing the zero-based numbering. Unlock flags
  // are looked up by cardId, so a repeated id would share another card's state.
  CardData extra = screws.back();
  extra.cardId = int(screws.size());
  screws.push_back(extra);
  shop().Show();
  EXPECT_EQ(shop().swipController->maxPage, 2);
  EXPECT_EQ(PagesShown(shop().allDots), 2);
}

rt::Rect RectOf(const rt::GameObject& go) { return ScreenRectOf(*go.GetComponent<rt::RectTransform>()); }
// The comparisons are strict, so rectangles that merely touch do not overlap: one spanning x 0 to
// 10 and one starting at x 10 give 10 < 10, which is false.
bool Overlap(const rt::Rect& a, const rt::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Each strip's paging arrows stay on the panel's face (inside its rim) and off every card of the page in view (the gold
// ring of an equipped card included).
TEST_F(ShopTest, PagingArrowsStayOnThePanelAndOffTheCards) {
  shop().Show();
  Run(0.8f);  // the pop-in
  screentest::Shot(engine, "shop_arrows");
  const rt::GameObject& panel = shop().swipController->prevBtn->transform().parent()->gameObject();
  rt::Rect panelRect = RectOf(panel);
  // The rim is given in the panel's own units. Dividing the width on screen by sizeDelta.x gives
  // the scale, so a panel 800 units wide drawn 400 pixels wide has its rim halved.
  const float rim = kit::kPanelRim * panelRect.w / panel.GetComponent<rt::RectTransform>()->sizeDelta.x;
  panelRect = {panelRect.x + rim, panelRect.y + rim, panelRect.w - 2 * rim, panelRect.h - 2 * rim};
  std::vector<rt::Rect> cards;
  for (const auto& card : shop().allShopCards) cards.push_back(RectOf(*card->cardHighlight));
  for (const auto& card : shop().allShopSpecialCards) cards.push_back(RectOf(*card->cardHighlight));
  // With no cards the overlap loop below would check nothing and still pass.
  ASSERT_FALSE(cards.empty());
  for (SwipeController* swipe : {shop().swipController.get(), shop().specialSwipController.get()})
    for (rt::Button* arrow : {swipe->prevBtn.get(), swipe->nextBtn.get()}) {
      SCOPED_TRACE(arrow->gameObject().name);
      const rt::Rect r = RectOf(arrow->gameObject());
      EXPECT_GE(r.x, panelRect.x) << "the arrow sticks out past the panel's left edge";
      EXPECT_LE(r.x + r.w, panelRect.x + panelRect.w) << "the arrow sticks out past the panel's right edge";
      for (const rt::Rect& card : cards)
        if (card.x + card.w > panelRect.x && card.x < panelRect.x + panelRect.w) {  // a card of the page in view
          EXPECT_FALSE(Overlap(r, card)) << "the arrow covers a card at x " << card.x;
        }
    }
}

// Both strips are driven side by side with different page counts, so a limit or position shared
// between them by mistake would show.
TEST_F(ShopTest, EachStripStopsAtItsOwnLastPage) {
  auto& special = config->screwSpecialCardData.allCardDatas;
  special.resize(size_t(shop().maxSpecialCardPerPage));  // one special page, two normal pages
  shop().Show();
  SwipeController& normal = *shop().swipController;
  SwipeController& specialSwipe = *shop().specialSwipController;
  ASSERT_EQ(normal.maxPage, 2);
  ASSERT_EQ(specialSwipe.maxPage, 1);
  // One step already reaches the last normal page; the further calls must leave both strips where
  // they are.
  for (int i = 0; i < 4; ++i) {
    normal.Next();
    specialSwipe.Next();
  }
  EXPECT_EQ(normal.currentPage, 2);
  EXPECT_EQ(specialSwipe.currentPage, 1);
  EXPECT_FALSE(normal.nextBtn->interactable);
  EXPECT_TRUE(normal.prevBtn->interactable);
  EXPECT_FALSE(specialSwipe.nextBtn->interactable);
  // currentPage changes at once, but the strip needs time to slide before its position can be
  // compared.
  Run(1);
  // Page 1 rests at x -400 and page 2 lies one pageStep further, while the special strip has not
  // moved.
  EXPECT_FLOAT_EQ(shop().pagesHolder->transform().localPosition().x, -400 + normal.pageStep.x);
  EXPECT_FLOAT_EQ(shop().specialPagesHolder->transform().localPosition().x, -400);
  for (int i = 0; i < 3; ++i) normal.Prev();
  EXPECT_EQ(normal.currentPage, 1);
  EXPECT_FALSE(normal.prevBtn->interactable);
}

// The threshold is a fifth of the screen's width, and a drag must exceed it: a distance of exactly
// t keeps the page, t + 1 turns it. The sign of the movement picks the direction.
TEST_F(ShopTest, DragTurnsThePageOnlyPastTheThreshold) {
  shop().Show();
  SwipeController& swipe = *shop().swipController;
  ASSERT_FLOAT_EQ(swipe.dragThreshold, 0.2f * float(engine.screenWidth()));
  const float t = swipe.dragThreshold;
  swipe.OnEndDrag({{600, 1000}, {600 - t, 1000}, {}});
  EXPECT_EQ(swipe.currentPage, 1) << "exactly the threshold";
  swipe.OnEndDrag({{600, 1000}, {600 - t - 1, 1000}, {}});
  EXPECT_EQ(swipe.currentPage, 2) << "leftward past it: next page";
  swipe.OnEndDrag({{300, 1000}, {300 + t + 1, 1000}, {}});
  EXPECT_EQ(swipe.currentPage, 1) << "rightward: previous page";
}

TEST_F(ShopTest, BadgeShowsTheFirstTimeOnly) {
  record().screwSpecialUnlockStatus[1] = 1;
  record().screwSpecialNotiStatus[1] = true;
  shop().Show();
  ShopSpecialCard& card = *shop().allShopSpecialCards[1];
  EXPECT_TRUE(Shown(card.notiGO));
  EXPECT_TRUE(Shown(card.adsGO));
  EXPECT_FALSE(record().screwSpecialNotiStatus[1]) << "shown, so cleared";
  // Going to another tab and back fills the screw cards again from the record, whose flag the
  // first showing has cleared.
  shop().ShowBracket();
  shop().ShowScrew();
  EXPECT_FALSE(Shown(card.notiGO));
  EXPECT_FALSE(Shown(shop().screwNoti));
}

// The shop opens on screws, so the flag for backs is not used up by Show() and its tab badge stays
// lit.
TEST_F(ShopTest, TabBadgeLightsForTheKindWithAFlagLeft) {
  record().backSpecialNotiStatus[2] = true;
  shop().Show();
  EXPECT_FALSE(Shown(shop().screwNoti));
  EXPECT_TRUE(Shown(shop().backNoti));
}

TEST_F(ShopTest, OpensOnTheScrewTabWithTheEquippedCardHighlighted) {
  // screwCurrent is an index into either the normal or the special cards, and this flag says
  // which. Here 2 means special card 2, so currentCard must stay empty.
  record().isScrewSpecial = true;
  record().screwCurrent = 2;
  record().screwSpecialUnlockStatus[2] = 2;
  shop().Show();
  ASSERT_TRUE(shop().currentSpecialCard);
  EXPECT_EQ(shop().currentSpecialCard.get(), shop().allShopSpecialCards[2].get());
  EXPECT_TRUE(Shown(shop().allShopSpecialCards[2]->cardHighlight));
  EXPECT_FALSE(shop().currentCard);
}

TEST_F(ShopTest, BuyingWithExactlyThePriceLeavesZeroAndEquips) {
  shop().Show();
  ShopCard* coinCard = nullptr;
  for (auto& slot : shop().allShopCards)
    if (slot->gameObject().activeSelf() && slot->cardData.cardPurchaseType == CardPurchaseType::COIN) {
      coinCard = slot.get();
      break;
    }
  ASSERT_NE(coinCard, nullptr) << "the catalogue sells some screw for coins";
  // One coin short, the press must change nothing; the same press with the exact price then buys,
  // which pins the comparison at price or more.
  record().coin = coinCard->cardData.price - 1;
  coinCard->HitButton();
  EXPECT_FALSE(record().screwUnlockStatus[size_t(coinCard->cardData.cardId)]);
  EXPECT_TRUE(Shown(coinCard->lockFrame));
  record().coin = coinCard->cardData.price;
  coinCard->HitButton();
  EXPECT_EQ(record().coin, 0);
  EXPECT_TRUE(record().screwUnlockStatus[size_t(coinCard->cardData.cardId)]);
  EXPECT_EQ(record().screwCurrent, coinCard->cardData.cardId);
  EXPECT_FALSE(record().isScrewSpecial);
  EXPECT_FALSE(Shown(coinCard->lockFrame));
  EXPECT_TRUE(Shown(coinCard->cardHighlight));
}

TEST_F(ShopTest, AdCardsUnlockAfterTheAdAndStayLockedWhenItFails) {
  shop().Show();
  // The tab has to change before the search, because the same allShopCards slots then hold
  // brackets.
  shop().ShowBracket();
  ShopCard* adCard = nullptr;
  for (auto& slot : shop().allShopCards)
    if (slot->gameObject().activeSelf() && slot->cardData.cardPurchaseType == CardPurchaseType::ADS) {
      adCard = slot.get();
      break;
    }
  ASSERT_NE(adCard, nullptr);
  ads->isMkt = false;
  adCard->HitButton();
  // A frame passes before the check, so an unlock arriving slightly late would be caught too.
  Frame();
  EXPECT_FALSE(record().bracketUnlockStatus[size_t(adCard->cardData.cardId)]);
  // With isMkt on, the reward comes within HitButton() itself, so no frame is needed before the
  // checks.
  ads->isMkt = true;
  adCard->HitButton();
  EXPECT_TRUE(record().bracketUnlockStatus[size_t(adCard->cardData.cardId)]);
  EXPECT_EQ(record().bracketCurrent, adCard->cardData.cardId);
}

}  // namespace
}  // namespace boltfall::test
