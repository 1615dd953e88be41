/*
 * Maps the card enums to fixed texts, which the catalogue reader also compares against, so
 * changing one changes what files may contain; unlisted values give "?".
 */
#include "catalogue/card_data.h"

namespace boltfall {

const char* CardTypeName(CardType type) {
  switch (type) {
    case CardType::SCREW: return "SCREW";
    case CardType::BRACKET: return "BRACKET";
    case CardType::BACK: return "BACK";
  }
  return "?";
}

const char* CardPurchaseTypeName(CardPurchaseType type) {
  switch (type) {
    case CardPurchaseType::FREE: return "FREE";
    case CardPurchaseType::COIN: return "COIN";
    case CardPurchaseType::ADS: return "ADS";
    case CardPurchaseType::DEFAULT: return "DEFAULT";
  }
  return "?";
}

}  // namespace boltfall
