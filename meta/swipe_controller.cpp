/*
 * Turns the pages of a strip by tweening it to targetPos. Next and Prev change currentPage and
 * targetPos together, so with the default step page 3 lies at -400 - 2 * 1000 = -2400. MovePage
 * then starts the tween and refreshes dots and arrows.
 */
#include "meta/swipe_controller.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "game/game_context.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"

namespace boltfall {

void SwipeController::Awake() { ResetSwipe(); }

void SwipeController::ResetSwipe() {
  currentPage = 1;
  targetPos = kFirstPagePos;
  // The threshold follows the screen width: 1080 pixels give 216.
  dragThreshold = kDragShareOfScreen * float(engine().screenWidth());
  UpdateDot();
  UpdateArrowButton();
}

void SwipeController::Next() {
  if (currentPage < maxPage) {
    game::Click();
    currentPage += 1;
    targetPos = targetPos + pageStep;
  }
  MovePage();
}

void SwipeController::Prev() {
  if (currentPage > 1) {
    game::Click();
    currentPage -= 1;
    targetPos = targetPos - pageStep;
  }
  MovePage();
}

void SwipeController::MovePage() {
  if (levelPagesRect) {
    // A move still running is stopped first, or two tweens would pull the strip to different
    // places.
    engine().system<rt::TweenManager>().KillTarget(*levelPagesRect);
    engine().system<rt::TweenManager>().LocalMove(*levelPagesRect, targetPos, tweenTime).SetEase(tweenType);
  }
  UpdateDot();
  UpdateArrowButton();
}

void SwipeController::OnEndDrag(const rt::PointerEvent& event) {
  const float dx = event.position.x - event.pressPosition.x;
  if (std::fabs(dx) > dragThreshold) {
    // Dragging right brings back the previous page. A drag at or below the threshold ends in
    // MovePage, which returns the strip to the current page.
    if (dx > 0) Prev();
    else Next();
    return;
  }
  spdlog::info("Move");
  MovePage();
}

void SwipeController::UpdateDot() {
  for (auto& dot : dotImages) {
    if (!dot) continue;
    dot->sprite = dotClose;
    dot->SetNativeSize();
  }
  const size_t open = size_t(currentPage - 1);
  if (open < dotImages.size() && dotImages[open]) {
    dotImages[open]->sprite = dotOpen;
    dotImages[open]->SetNativeSize();
  }
}

void SwipeController::UpdateArrowButton() {
  if (prevBtn) prevBtn->interactable = currentPage > 1;
  if (nextBtn) nextBtn->interactable = currentPage < maxPage;
}

}  // namespace boltfall
