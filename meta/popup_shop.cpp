/*
 * One set of card slots, pages and dots serves all three tabs: switching tab moves the highlight
 * to the card equipped for that type, then refills both strips from that type's normal and special
 * series. A slot's index doubles as its card id, which is how an equipped or chosen card finds its
 * slot. Choosing or unlocking a card writes to the player record at once, and closing the shop
 * makes the current level take its looks again. One card at most is highlighted across both
 * strips, so currentCard and currentSpecialCard are not both set.
 */
#include "meta/popup_shop.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "analytics/analytics_manager.h"
#include "catalogue/game_config.h"
#include "catalogue/shop_record.h"
#include "game/game_context.h"
#include "meta/shop_card.h"
#include "meta/shop_page.h"
#include "meta/shop_special_card.h"
#include "meta/shop_tab.h"
#include "meta/swipe_controller.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/checked_at.h"
#include "runtime/core/engine.h"
#include "screens/form_game.h"

namespace boltfall {

namespace {

// The result is never null: an index outside the list and an empty slot both throw
// std::out_of_range with the list's name.
template <class Slot>
Slot* SlotAt(std::vector<rt::Ref<Slot>>& slots, int index, const char* name) {
  Slot* slot = rt::CheckedAt(slots, index, name).get();
  if (!slot) throw std::out_of_range(rt::IndexError(name, index, slots.size()));
  return slot;
}

// Turns on the first `count` objects of a list and off the rest; fails when the list is short.
template <class Item, class SetOn>
void ShowFirst(std::vector<rt::Ref<Item>>& items, int count, const char* name, SetOn setOn) {
  // Checked before the loop, so a short list throws before any of its objects is switched.
  if (count > int(items.size()))
    throw std::out_of_range(std::string(name) + ": " + std::to_string(count) + " needed, " +
                            std::to_string(items.size()) + " in the scene");
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i]) setOn(*items[i], int(i) < count);
}

}  // namespace

int PopupShop::PagesFor(int count, int perPage) {
  if (perPage < 1) throw std::invalid_argument("cards per page must be at least 1");
  // Rounds up: 13 cards at 6 a page give 18 / 6 = 3. An empty series gives 5 / 6 = 0, raised to 1
  // so that one page and one dot still show.
  return std::max(1, (count + perPage - 1) / perPage);
}

void PopupShop::OnEnable() {
  // Also the number UpdateCoin starts its next count from.
  currentCoin = game::Record().coin;
  if (coinText) coinText->text = std::to_string(currentCoin);
  ShowScrew();
}

void PopupShop::ShowScrew() { ShowTab(CardType::SCREW, screwTab.get()); }
void PopupShop::ShowBracket() { ShowTab(CardType::BRACKET, bracketTab.get()); }
void PopupShop::ShowBacks() { ShowTab(CardType::BACK, backTab.get()); }

void PopupShop::ShowTab(CardType type, ShopTab* tab) {
  // The old tab goes off before the new one comes on, so pressing the tab already open leaves it
  // on.
  if (currentTab) currentTab->TurnOffTab();
  currentTab = tab;
  if (tab) tab->TurnOnTab();
  currentType = type;
  // The slots are shared between tabs, so a highlight left on would mark a card of another type.
  if (currentCard) currentCard->TurnOffHighlight();
  if (currentSpecialCard) currentSpecialCard->TurnOffHighlight();
  currentCard = nullptr;
  currentSpecialCard = nullptr;
  const PlayerRecord& record = game::Record();
  const int current = CurrentCard(record, type);
  // The equipped card is in either the normal or the special series, and its id is only meaningful
  // within that series' slot list.
  if (IsCurrentSpecial(record, type)) {
    ShopSpecialCard* slot = SlotAt(allShopSpecialCards, current, "allShopSpecialCards");
    slot->TurnOnHightlight();
    currentSpecialCard = slot;
  } else {
    ShopCard* slot = SlotAt(allShopCards, current, "allShopCards");
    slot->TurnOnHightlight();
    currentCard = slot;
  }
  FillStrips(type);
}

void PopupShop::FillStrips(CardType type) {
  game::Click();
  CheckNoti();
  const GameConfig& config = GameConfig::Ins();
  const std::vector<CardData>& normal = config.CardSeries(type, false).allCardDatas;
  const std::vector<CardData>& special = config.CardSeries(type, true).allCardDatas;

  const int pages = PagesFor(int(normal.size()), maxCardPerPage);
  ShowFirst(allShopPages, pages, "allShopPages", [](ShopPage& p, bool on) { p.gameObject().SetActive(on); });
  ShowFirst(allDots, pages, "allDots", [](rt::GameObject& d, bool on) { d.SetActive(on); });
  if (swipController) {
    swipController->maxPage = pages;
    swipController->ResetSwipe();
  }
  if (pagesHolder) {
    // A tween still moving the holder would pull the strip away from its start again, so it is
    // stopped before the position is set.
    engine().system<rt::TweenManager>().KillTarget(pagesHolder->transform());
    pagesHolder->transform().SetLocalPosition(kStripStart);
  }

  // The special strip follows the same steps with its own page size: 4 cards at 3 a page give 6 /
  // 3 = 2 pages.
  const int specialPages = PagesFor(int(special.size()), maxSpecialCardPerPage);
  ShowFirst(allSpecialShopPages, specialPages, "allSpecialShopPages",
            [](rt::GameObject& p, bool on) { p.SetActive(on); });
  ShowFirst(allSpecialDots, specialPages, "allSpecialDots", [](rt::GameObject& d, bool on) { d.SetActive(on); });
  if (specialSwipController) {
    specialSwipController->maxPage = specialPages;
    specialSwipController->ResetSwipe();
  }
  if (specialPagesHolder) {
    engine().system<rt::TweenManager>().KillTarget(specialPagesHolder->transform());
    specialPagesHolder->transform().SetLocalPosition(kStripStart);
  }

  ShowFirst(allShopCards, int(normal.size()), "allShopCards",
            [](ShopCard& c, bool on) { c.gameObject().SetActive(on); });
  // ShowFirst has already thrown if there are fewer slots than cards, so the index stays in range.
  // Slot i takes entry i of the series, so card ids have to match their positions for highlighting
  // to land on the right slot.
  for (size_t i = 0; i < normal.size(); ++i) allShopCards[i]->SetupCard(normal[i]);
  ShowFirst(allShopSpecialCards, int(special.size()), "allShopSpecialCards",
            [](ShopSpecialCard& c, bool on) { c.gameObject().SetActive(on); });
  for (size_t i = 0; i < special.size(); ++i) allShopSpecialCards[i]->SetupCard(special[i]);
}

void PopupShop::ChangeChoosenCard(ShopCard* card) {
  if (currentSpecialCard) currentSpecialCard->TurnOffHighlight();
  if (currentCard) currentCard->TurnOffHighlight();
  currentSpecialCard = nullptr;
  // An id with no slot throws here, before Equip, so the record keeps the skin it had.
  ShopCard* slot = SlotAt(allShopCards, card->cardData.cardId, "allShopCards");
  currentCard = slot;
  slot->TurnOnHightlight();
  Equip(game::Record(), card->cardData.cardType, card->cardData.cardId, false);
}

void PopupShop::ChangeChoosenSpecialCard(ShopSpecialCard* card) {
  if (currentSpecialCard) currentSpecialCard->TurnOffHighlight();
  if (currentCard) currentCard->TurnOffHighlight();
  currentCard = nullptr;
  ShopSpecialCard* slot = SlotAt(allShopSpecialCards, card->cardData.cardId, "allShopSpecialCards");
  currentSpecialCard = slot;
  slot->TurnOnHightlight();
  // The last argument tells Equip that the id belongs to the special series; ChangeChoosenCard
  // passes false.
  Equip(game::Record(), card->cardData.cardType, card->cardData.cardId, true);
}

void PopupShop::UnlockCard(ShopCard* card) {
  // The entry is set first because CheckCard reads it back to remove the lock. The new card is
  // then equipped straight away.
  UnlockList(game::Record(), card->cardData.cardType)[size_t(card->cardData.cardId)] = true;
  card->CheckCard();
  ChangeChoosenCard(card);
}

void PopupShop::UnlockSpecialCard(ShopSpecialCard* card) {
  // Special cards store a status value where normal ones store a flag; it is written before the
  // card checks its status and is equipped.
  SpecialStatusList(game::Record(), card->cardData.cardType)[size_t(card->cardData.cardId)] =
      ShopSpecialCard::kOwned;
  card->CheckCardStatus();
  ChangeChoosenSpecialCard(card);
}

void PopupShop::UpdateCoin() {
  const int target = game::Record().coin;
  // Stops a count still running, so that two tweens don't write to the same text.
  coinTween_.Kill();
  // The callback holds its own reference to the text and tests it at each step, so it doesn't
  // reach through the popup.
  rt::Ref<rt::Text> text = coinText;
  coinTween_ = engine()
                   .system<rt::TweenManager>()
                   .ValueInt(currentCoin, target, kCoinCountSeconds,
                             [text](int v) {
                               if (text) text->text = std::to_string(v);
                             })
                   .SetTarget(gameObject());
  // Moves to the target at once while the display is still counting. After 500 to 300, a purchase
  // of 50 within that second counts from 300 to 250.
  currentCoin = target;
}

void PopupShop::CheckNoti() {
  PlayerRecord& record = game::Record();
  if (screwNoti) screwNoti->SetActive(AnySpecialNoti(record, CardType::SCREW));
  if (bracketNoti) bracketNoti->SetActive(AnySpecialNoti(record, CardType::BRACKET));
  if (backNoti) backNoti->SetActive(AnySpecialNoti(record, CardType::BACK));
}

void PopupShop::Close() {
  Hide();
  FormGame* form = FormGame::Ins();
  if (form) form->OpenBackground();
  // The level takes the equipped skins only here, and only if a level manager and a current level
  // exist.
  if (LevelManager::Exists())
    if (Level* level = LevelManager::Ins().currentLevel.get()) {
      level->ChangeScrewType();
      level->ChangeBoardType();
      level->ChangeBracketType();
    }
  game::MrecToBanner();
  game::Click();
  if (AnalyticsManager* analytics = game::Analytics()) analytics->button_press("close_shop");
  if (form) {
    form->CheckShopNoti();
    form->ResumeGame();
  }
}

}  // namespace boltfall
