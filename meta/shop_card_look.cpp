#include "meta/shop_card_look.h"

#include "screens/ui_kit_art.h"

namespace boltfall {

void ShopCardLook::Show(const CardData& card) {
  if (screwGO) screwGO->SetActive(card.cardType == CardType::SCREW);
  if (bracketGO) bracketGO->SetActive(card.cardType == CardType::BRACKET);
  if (backGO) backGO->SetActive(card.cardType == CardType::BACK);
  switch (card.cardType) {
    case CardType::SCREW:
      if (screwHeadImg) screwHeadImg->sprite = kit::SkinCardSprite(card);
      if (screwThreadImg) screwThreadImg->color = card.cardColor;
      if (screwFrameImg) screwFrameImg->sprite = kit::SkinFrameSprite(card);
      break;
    case CardType::BRACKET:
      if (bracketFrameImg) bracketFrameImg->sprite = kit::SkinFrameSprite(card);
      if (bracketImg) bracketImg->sprite = kit::SkinCardSprite(card);
      break;
    case CardType::BACK:
      if (backImg) backImg->sprite = kit::SkinCardSprite(card);
      break;
  }
}

}  // namespace boltfall
