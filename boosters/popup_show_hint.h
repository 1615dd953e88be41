// The hint picture popup: the current level's solution picture, shown for 15 seconds with the
// time left as "00:ss", then it closes itself. In super-hard mode the time is hidden and the
// picture stays until the player closes it.
#pragma once
#include <string>

#include "boosters/hint_pictures.h"
#include "runtime/anim/tween.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_text.h"
#include "screens/screen_popup.h"

namespace boltfall {

class PopupShowHint : public ScreenPopup {
 public:
  static constexpr int kShowSeconds = 15;

  // Scene data.
  rt::Ref<rt::Image> hintImg;
  rt::Ref<rt::Text> timeCountText;
  rt::Ref<rt::GameObject> popupHint;
  rt::Ref<rt::GameObject> timeHolder;
  // The pictures of the normal and the super-hard levels.
  HintPicturesPtr allHints, allSuperHardHints;

  rt::Tween countTween;

  // Picks the picture of the level the record names and starts the countdown.
  void Show() override;
  void Close();
  // Starts drawing the picture the next showing needs, off the main thread.
  void PrefetchPicture();

  // "00:ss" for the seconds left (9 -> "00:09").
  static std::string TimeText(int seconds);
};

}  // namespace boltfall
