// Catalogue records: the shop's skin cards, the special cards paid by special targets, and the
// super-hard level cards. A card's cardId is its index in its series and addresses every per-card
// list of the player record, so cards are only ever appended to a series.
#pragma once
#include <cstdint>
#include <vector>

#include "catalogue/card_skin.h"
#include "runtime/core/math.h"

namespace boltfall {

enum class CardType : int32_t { SCREW = 0, BRACKET = 1, BACK = 2 };

// How a normal card is obtained (special cards ignore it).
enum class CardPurchaseType : int32_t {
  FREE = 0,     // owned from the start
  COIN = 1,     // bought for `price` coins
  ADS = 2,      // unlocked by watching a rewarded ad
  DEFAULT = 3,  // owned from the start; never offered as a progress prize
};

// "SCREW", "BRACKET", "BACK": also used in ad placements and analytics values.
const char* CardTypeName(CardType type);
const char* CardPurchaseTypeName(CardPurchaseType type);

struct CardData {
  int32_t cardId = 0;
  CardType cardType = CardType::SCREW;
  CardPurchaseType cardPurchaseType = CardPurchaseType::FREE;
  // What the card's pictures (cardSpr, cardFrame) are drawn from: the head, plate or board look.
  SkinLook look;
  // Tint of the screw thread on screw cards.
  rt::Color cardColor;
  int32_t price = 0;  // coins, for COIN cards
};

// One special card, by series and index.
struct CardSpecialUnit {
  int32_t cardId = 0;
  CardType cardType = CardType::SCREW;
};

struct SuperHardCardData {
  int32_t cardId = 0;       // also the index of the super-hard level it plays
  int32_t levelUnlock = 0;  // 1-based normal level the player must have reached
  int32_t coinReward = 0;   // coins for the first win
  int32_t coinUnlock = 0;   // coins that open the card once its level is reached
};

// One card series.
struct CardScriptable {
  std::vector<CardData> allCardDatas;
};

struct SuperHardCardScriptable {
  std::vector<SuperHardCardData> allSuperHardCards;
};

}  // namespace boltfall
