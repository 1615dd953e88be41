/*
 * Pays the opened chests and shows what they gave. Setup changes the record first and fills in the
 * matching pictures from the result: a card from GiveCard, coins when no card is left, a booster
 * for the journey chest. ArrangeItems runs last because it measures the holders that Setup has
 * switched on. Each call of Setup pays again, so it must run once per win.
 */
#include "meta/popup_claim_prize.h"

#include <string>

#include "analytics/analytics_manager.h"
#include "catalogue/game_config.h"
#include "catalogue/shop_record.h"
#include "game/game_context.h"
#include "runtime/core/engine.h"
#include "runtime/ui/ui_rect_transform.h"
#include "screens/card_kind_look.h"

namespace boltfall {

namespace {

// This order gives firstSeries its meaning and sets the fallback: starting from 2, GiveCard tries
// backs, then screws, then brackets.
constexpr CardType kSeriesCycle[] = {CardType::SCREW, CardType::BRACKET, CardType::BACK};

const char* BoosterName(BoosterPrize prize) {
  switch (prize) {
    case BoosterPrize::DRILL: return "DRILL";
    case BoosterPrize::SCREW: return "REMOVER";
    case BoosterPrize::HINT: return "HINT";
  }
  return "";
}

// Prize candidates of a series: screws from the second to the last but one that are not of
// purchase value DEFAULT, brackets and backs from the second to the last; never an owned one.
std::vector<const CardData*> Candidates(PlayerRecord& record, const GameConfig& config, CardType type) {
  const std::vector<CardData>& cards = config.CardSeries(type, false).allCardDatas;
  // With 10 screws the loop covers places 1 to 8, with 10 brackets 1 to 9. An empty series gives a
  // negative end, so nothing is collected.
  const int last = type == CardType::SCREW ? int(cards.size()) - 2 : int(cards.size()) - 1;
  std::vector<const CardData*> out;
  for (int i = 1; i <= last; ++i) {
    const CardData& card = cards[size_t(i)];
    if (IsUnlockEntrySet(record, type, i)) continue;
    if (type == CardType::SCREW && card.cardPurchaseType == CardPurchaseType::DEFAULT) continue;
    out.push_back(&card);
  }
  return out;
}

}  // namespace

// Stricter than Candidates: it also counts the first bracket and back, and screws of purchase
// value DEFAULT. True therefore means that GiveCard would find nothing, but false does not promise
// a card, which is why Setup has the coins to fall back on.
bool PopupClaimPrize::AllCardsOwned(PlayerRecord& record, const GameConfig& config) {
  const int screws = int(config.screwCardData.allCardDatas.size());
  for (int i = 1; i <= screws - 2; ++i)
    if (!IsUnlockEntrySet(record, CardType::SCREW, i)) return false;
  for (CardType type : {CardType::BRACKET, CardType::BACK}) {
    const int count = int(config.CardSeries(type, false).allCardDatas.size());
    for (int i = 0; i < count; ++i)
      if (!IsUnlockEntrySet(record, type, i)) return false;
  }
  return true;
}

std::optional<CardData> PopupClaimPrize::GiveCard(PlayerRecord& record, const GameConfig& config, int firstSeries,
                                                  rt::RandomSource& random) {
  for (int tried = 0; tried < 3; ++tried) {
    const CardType type = kSeriesCycle[(firstSeries + tried) % 3];
    std::vector<const CardData*> candidates = Candidates(record, config, type);
    if (candidates.empty()) continue;
    // The upper bound is exclusive: four candidates give a pick from 0 to 3.
    const int pick = random.Range(0, int(candidates.size()));
    const CardData card = *candidates[size_t(pick)];
    // Candidates tests ownership by the card's place in its series, while the unlock is stored
    // under cardId. The two must agree, or a card given here could be drawn again.
    UnlockList(record, type)[size_t(card.cardId)] = true;
    Equip(record, type, card.cardId, false);
    return card;
  }
  return std::nullopt;
}

void PopupClaimPrize::GiveBooster(PlayerRecord& record, BoosterPrize prize) {
  switch (prize) {
    case BoosterPrize::DRILL: AddSaturating(record.boosterDrill, 1); break;
    case BoosterPrize::SCREW: AddSaturating(record.boosterScrew, 1); break;
    case BoosterPrize::HINT: AddSaturating(record.boosterHint, 1); break;
  }
}

void PopupClaimPrize::Setup(bool isLevelComplete, bool isJourneyComplete) {
  // PopupProgress::Finish does not unblock input when a chest has opened, so it happens here,
  // before the continue button is needed.
  game::UnblockInput();
  PlayerRecord& record = game::Record();
  rt::RandomSource& random = *engine().services().random;
  if (levelItemHolder) levelItemHolder->SetActive(isLevelComplete);
  if (journeyItemHolder) journeyItemHolder->SetActive(isJourneyComplete);
  if (isLevelComplete) {
    // This draw only chooses where the search begins; GiveCard makes a second one for the card
    // within the series.
    const int firstSeries = random.Range(0, 3);
    if (std::optional<CardData> card = GiveCard(record, GameConfig::Ins(), firstSeries, random)) {
      ShowCard(*card);
    } else {
      AddSaturating(record.coin, kNoCardCoins);
      if (AnalyticsManager* analytics = game::Analytics()) analytics->coins_earn("chest_level", kNoCardCoins);
      ShowCoins(kNoCardCoins);
    }
  }
  if (isJourneyComplete) {
    const auto prize = BoosterPrize(random.Range(0, 3));
    GiveBooster(record, prize);
    const size_t index = size_t(prize);
    // The prize's enum value is also its place in boosterSprs, so the sprites must be listed in
    // enum order. With a shorter list the image keeps its old sprite.
    if (journeyItemImg && index < boosterSprs.size()) journeyItemImg->sprite = boosterSprs[index];
    if (journeyItemText) journeyItemText->text = std::string("+1 ") + BoosterName(prize);
  }
  ArrangeItems();
}

// Two holders 300 high need 300 + 40 + 300 = 640, so the panel becomes 125 + 640 + 270 = 1035
// high. The first top edge is at 517.5 - 125 = 392.5, which puts the centres at 242.5 and -97.5.
void PopupClaimPrize::ArrangeItems() {
  std::vector<rt::RectTransform*> shown;
  for (const rt::Ref<rt::GameObject>& holder : {levelItemHolder, journeyItemHolder})
    if (holder && holder->activeSelf())
      if (auto* rect = holder->GetComponent<rt::RectTransform>()) shown.push_back(rect);
  // The gap count below subtracts one from an unsigned size, so an empty list must not get that
  // far.
  if (shown.empty()) return;
  // The panel is the parent of the first shown holder; a second holder has to be its sibling for
  // the positions to fit.
  rt::Transform* panelNode = shown.front()->transform().parent();
  auto* panel = panelNode ? panelNode->gameObject().GetComponent<rt::RectTransform>() : nullptr;
  if (!panel) return;
  float items = kItemGap * float(shown.size() - 1);
  for (const rt::RectTransform* rect : shown) items += rect->sizeDelta.y;
  // The panel is centred on its anchor: its ribbon and button, placed from its edges, follow it.
  panel->sizeDelta.y = kTopRoom + items + kBottomRoom;
  float top = panel->sizeDelta.y / 2 - kTopRoom;
  for (rt::RectTransform* rect : shown) {
    // Anchoring to the panel's middle makes the y values below count from its centre.
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->anchoredPosition = {0, top - rect->sizeDelta.y / 2};
    top -= rect->sizeDelta.y + kItemGap;
  }
}

void PopupClaimPrize::ShowCard(const CardData& card) {
  // This popup shows the plate without its frame.
  CardKindLook{.screwGO = screwGO, .bracketGO = bracketGO, .backGO = backGO, .screwHeadImg = screwHeadImg,
               .screwThreadImg = screwThreadImg, .screwFrameImgs = {screwFrameImg}, .bracketImg = bracketImg,
               .backImg = backImg}
      .Show(card);
  if (coinGO) coinGO->SetActive(false);
  // Indexed by the card type's value, so the names must keep the enum's order.
  static const char* kKindNames[] = {"NEW SCREW", "NEW PLATE", "NEW BOARD"};
  if (cardNameText) cardNameText->text = kKindNames[int(card.cardType)];
}

void PopupClaimPrize::ShowCoins(int coins) {
  // The card objects are switched off as well, so none of them shows together with the coins.
  if (screwGO) screwGO->SetActive(false);
  if (bracketGO) bracketGO->SetActive(false);
  if (backGO) backGO->SetActive(false);
  if (coinGO) coinGO->SetActive(true);
  if (coinText) coinText->text = "+" + std::to_string(coins);
  if (cardNameText) cardNameText->text = "ALL SKINS OWNED";
}

void PopupClaimPrize::Continue() {
  game::Click();
  game::ReloadGame();
}

}  // namespace boltfall
