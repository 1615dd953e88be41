// The hint picture popup: the current level's solution picture, shown for 15 seconds with the
// time left as "00:ss", then it closes itself. At the level's start the picture is the recorded
// solution; once the board has changed it is the board as it stands with the moves the board
// outlook found from there, drawn on a worker thread (headless: in the frame) and shown when
// ready. In super-hard mode the recorded picture is shown, the time is hidden and the picture
// stays until the player closes it.
#pragma once
#include <string>
#include <vector>

#include "boosters/hint_pictures.h"
#include "runtime/anim/tween.h"
#include "runtime/core/frame_task.h"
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
  // The moves the picture shows, hole indices of the level in play.
  std::vector<puzzle::MoveData> shownMoves;

  // Picks the picture of the level the record names and starts the countdown.
  void Show() override;
  void Close();

  // "00:ss" for the seconds left (9 -> "00:09").
  static std::string TimeText(int seconds);
  // Picks up the picture of the board as it stands once the outlook has answered and it is drawn.
  void Update() override;

 private:
  void SetPicture(const rt::SpritePtr& picture);
  bool waitingForBoard_ = false;
  rt::FrameTask<rt::ArtImage> boardPicture_;
  std::string boardPictureName_;
};

}  // namespace boltfall
