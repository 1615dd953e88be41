/*
 * Passes the slot's parts to a temporary CardKindLook, whose Show draws the card; screwFrameImg
 * goes in as a one-entry frame list.
 */
#include "meta/shop_card_look.h"

#include "screens/card_kind_look.h"

namespace boltfall {

void ShopCardLook::Show(const CardData& card) {
  CardKindLook{.screwGO = screwGO, .bracketGO = bracketGO, .backGO = backGO, .screwHeadImg = screwHeadImg,
               .screwThreadImg = screwThreadImg, .screwFrameImgs = {screwFrameImg},
               .bracketFrameImg = bracketFrameImg, .bracketImg = bracketImg, .backImg = backImg}
      .Show(card);
}

}  // namespace boltfall
