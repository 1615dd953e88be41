// The display parts a shop slot has for each card kind, and how a card is drawn into them: the
// real skin pictures (screw head with its tinted thread in a frame, plate tile, board tile).
#pragma once
#include "catalogue/card_data.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/ui/ui_image.h"

namespace boltfall {

struct ShopCardLook {
  rt::Ref<rt::GameObject> screwGO;
  rt::Ref<rt::Image> screwFrameHolder, screwFrameImg, screwHeadImg, screwThreadImg;
  rt::Ref<rt::GameObject> bracketGO;
  rt::Ref<rt::Image> bracketFrameImg, bracketImg;
  rt::Ref<rt::GameObject> backGO;
  rt::Ref<rt::Image> backImg;

  // Shows the part of the card's kind with the card's pictures and hides the other two.
  void Show(const CardData& card);
};

}  // namespace boltfall
