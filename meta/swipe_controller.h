// Paging of one strip of shop pages: arrow buttons, page dots, and a drag that turns the page
// once it is longer than a fifth of the screen width.
#pragma once
#include <vector>

#include "runtime/anim/ease.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"
#include "runtime/render/sprite.h"
#include "runtime/ui/ui_button.h"
#include "runtime/ui/ui_drag.h"
#include "runtime/ui/ui_image.h"

namespace boltfall {

class SwipeController : public rt::Component {
 public:
  static constexpr float kDragShareOfScreen = 0.2f;  // of the screen width, pixels
  static constexpr rt::Vec3 kFirstPagePos{-400, 0, 0};  // strip's local position on page 1, reference pixels

  // Scene data.
  rt::Vec3 pageStep{-1000, 0, 0};  // strip offset from one page to the next, reference pixels
  rt::Ref<rt::Transform> levelPagesRect;
  float tweenTime = 0.35f;  // seconds per page move
  rt::Ease tweenType = rt::Ease::OutCubic;
  std::vector<rt::Ref<rt::Image>> dotImages;
  rt::SpritePtr dotClose, dotOpen;
  rt::Ref<rt::Button> prevBtn, nextBtn;

  int maxPage = 1;
  int currentPage = 1;
  rt::Vec3 targetPos = kFirstPagePos;
  float dragThreshold = 0;  // screen pixels

  void Awake() override;
  void ResetSwipe();
  void Next();
  void Prev();
  void MovePage();
  // The strip's end-of-drag event.
  void OnEndDrag(const rt::PointerEvent& event);
  void UpdateDot();
  void UpdateArrowButton();
};

}  // namespace boltfall
