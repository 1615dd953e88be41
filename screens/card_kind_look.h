// One card drawn into the display parts of its kind: the kind's part shown, the other two hidden,
// the skin pictures set (screw head with its tinted thread in a frame, plate tile, board tile).
// Screens that lack a part leave it empty.
#pragma once
#include <vector>

#include "catalogue/card_data.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/ui/ui_image.h"

namespace boltfall {

struct CardKindLook {
  // Each part is optional (a look without a part leaves it alone), so every member has its default.
  rt::Ref<rt::GameObject> screwGO{}, bracketGO{}, backGO{};
  rt::Ref<rt::Image> screwHeadImg{}, screwThreadImg{};
  std::vector<rt::Ref<rt::Image>> screwFrameImgs{};
  bool framesAtNativeSize = false;  // the frame images take the picture's own size
  rt::Ref<rt::Image> bracketFrameImg{}, bracketImg{}, backImg{};

  void Show(const CardData& card) const;
};

}  // namespace boltfall
