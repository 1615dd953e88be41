/*
 * Gives a card the look of its type: the three root objects are switched first, then sprites are
 * set for the matching look alone, while the hidden ones keep what they had. Each reference is
 * tested, so a layout may leave parts out.
 */
#include "screens/card_kind_look.h"

#include "screens/ui_kit_art.h"

namespace boltfall {

void CardKindLook::Show(const CardData& card) const {
  if (screwGO) screwGO->SetActive(card.cardType == CardType::SCREW);
  if (bracketGO) bracketGO->SetActive(card.cardType == CardType::BRACKET);
  if (backGO) backGO->SetActive(card.cardType == CardType::BACK);
  switch (card.cardType) {
    case CardType::SCREW:
      if (screwHeadImg) screwHeadImg->sprite = kit::SkinCardSprite(card);
      if (screwThreadImg) screwThreadImg->color = card.cardColor;
      for (const rt::Ref<rt::Image>& frame : screwFrameImgs)
        if (frame) {
          frame->sprite = kit::SkinFrameSprite(card);
          // Comes after the new sprite is set, because the native size is taken from it.
          if (framesAtNativeSize) frame->SetNativeSize();
        }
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
