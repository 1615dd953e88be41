// The hint button: spends one hint and shows the level's solution picture at once. With none in
// stock it opens the offer.
#pragma once
#include "boosters/booster_button.h"
#include "boosters/hint_pictures.h"

namespace boltfall {

class BoosterHint : public BoosterButton {
 public:
  // Scene data.
  rt::Ref<rt::Button> hintButton;
  // The pictures of the normal and the super-hard levels, shared with the picture popup.
  HintPicturesPtr allHints, allSuperHardHints;

  void UseBoosterHint();
  // Has the level's picture drawn ahead, so the first showing does not stall.
  void Start() override;

 protected:
  int32_t& Stock() override;
  rt::Button* MainButton() override { return hintButton.get(); }
};

}  // namespace boltfall
