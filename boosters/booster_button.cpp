/*
 * Shows a booster's stock on its button and runs the tutorial that points at it. StartTut hides
 * the normal badges and waits, then a delayed call reveals the cut-out, places it over the button
 * and scales its frame in; when that ends, the note and the bobbing arrow appear. EndTut stops the
 * arrow and gives the button and the board back to the player. The scene references are optional,
 * so each is tested before use.
 */
#include "boosters/booster_button.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/game_context.h"
#include "puzzle/game_play.h"
#include "puzzle/hole.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "puzzle/screw.h"
#include "runtime/anim/ease.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "runtime/ui/ui_rect_transform.h"
#include "screens/bubble_placement.h"

namespace boltfall {

// Shows either the count or the add badge, never both: a stock of 3 shows "3", while 0 or less
// shows the add badge and leaves the old text in the hidden count.
void BoosterButton::SetupBooster() {
  const int32_t stock = Stock();
  if (quantityGO) quantityGO->SetActive(stock > 0);
  if (quantityAdd) quantityAdd->SetActive(stock <= 0);
  if (stock > 0 && quantityText) quantityText->text = std::to_string(stock);
}

void BoosterButton::EnableButton() {
  if (rt::Button* b = MainButton()) b->interactable = true;
}

void BoosterButton::DisableButton() {
  if (rt::Button* b = MainButton()) b->interactable = false;
}

void TutorialBoosterButton::StartTut() {
  // The builder is emptied before it is called, so it runs at most once and a later StartTut
  // reuses what it made.
  if (buildTutorial) std::exchange(buildTutorial, nullptr)();
  if (rt::Button* b = MainButton()) b->SetEnabled(false);
  if (quantityGO) quantityGO->SetActive(false);
  if (quantityAdd) quantityAdd->SetActive(false);
  if (rt::Button* t = TutButton()) t->interactable = false;
  if (cutOutNote) cutOutNote->SetActive(false);
  if (cutOutArrow) cutOutArrow->gameObject().SetActive(false);

  // The callbacks below run in later frames, when this button may be gone, so they hold a Ref and
  // test it before touching any member.
  rt::Ref<TutorialBoosterButton> self = this;
  engine()
      .system<rt::TweenManager>()
      .DelayedCall(kTutDelay,
                   [self] {
                     if (!self) return;
                     // Sets only the interactable flag; the component itself, switched off above,
                     // stays off until EndTut.
                     if (rt::Button* b = self->MainButton()) b->interactable = true;
                     if (self->cutOutTut) self->cutOutTut->SetActive(true);
                     self->PlaceOverButton();
                     if (!self->cutOutFrame) return;
                     self->cutOutFrame->SetLocalScale({0, 0, 1});
                     self->engine()
                         .system<rt::TweenManager>()
                         .Scale(*self->cutOutFrame, 1, kFrameScaleIn)
                         .OnComplete([self] {
                           if (!self) return;
                           // The tutorial's button takes presses only from here, once the frame
                           // has finished scaling in.
                           if (rt::Button* t = self->TutButton()) t->interactable = true;
                           if (self->cutOutNote) self->cutOutNote->SetActive(true);
                           rt::Transform* arrow = self->cutOutArrow.get();
                           if (!arrow) return;
                           arrow->gameObject().SetActive(true);
                           auto* rect = arrow->gameObject().GetComponent<rt::RectTransform>();
                           if (!rect) return;
                           rt::Ref<rt::RectTransform> r = rect;
                           const float y = rect->anchoredPosition.y;
                           // This tween loops without end, so its handle is kept for EndTut to
                           // kill. With y at 100 the arrow runs between 100 and 100 - kArrowBob.
                           self->arrowTween_ = self->engine()
                                                   .system<rt::TweenManager>()
                                                   .Value(y, y - kArrowBob, kArrowBobSeconds,
                                                          [r](float v) {
                                                            if (r) r->anchoredPosition.y = v;
                                                          })
                                                   .SetEase(rt::Ease::OutSine)
                                                   .SetLoops(-1, rt::LoopType::Yoyo)
                                                   .SetTarget(*arrow);
                         })
                         .SetTarget(*self->cutOutFrame);
                   })
      .SetTarget(gameObject());
}

void TutorialBoosterButton::PlaceOverButton() {
  rt::Button* button = MainButton();
  auto* target = button ? button->gameObject().GetComponent<rt::RectTransform>() : nullptr;
  rt::Transform* parentNode = cutOutHolder ? cutOutHolder->transform().parent() : nullptr;
  auto* parent = parentNode ? parentNode->gameObject().GetComponent<rt::RectTransform>() : nullptr;
  if (!target || !parent) return;
  // The holder is anchored at the centre of a parent whose pivot is its centre, so its anchored
  // position is the button's centre in the parent's own space.
  cutOutHolder->anchorMin = cutOutHolder->anchorMax = {0.5f, 0.5f};
  // Goes from the button's space to the screen and back into the parent's space. At scale 1, a
  // button at screen (300, 200) under a parent centred at (270, 585) gives (30, -385).
  cutOutHolder->anchoredPosition = parent->LocalToScreen().Inverse().Apply(target->LocalToScreen().Apply({0, 0}));
  PlaceNote();
}

// Gathers the screen areas the note should keep clear of, then lets PlaceBubble choose a spot
// starting from its home. Call it after the holder has moved, because the holder's own rectangle
// is one of those areas.
void TutorialBoosterButton::PlaceNote() {
  auto* note = cutOutNote ? cutOutNote->GetComponent<rt::RectTransform>() : nullptr;
  if (!note || !cutOutHolder) return;
  // Each tutorial starts from the place the scene gave the note.
  if (!noteHome_) noteHome_ = note->anchoredPosition;
  std::vector<rt::Rect> avoid{ScreenRectOf(*cutOutHolder)};
  if (cutOutArrow)
    if (auto* arrow = cutOutArrow->gameObject().GetComponent<rt::RectTransform>())
      avoid.push_back(ScreenRectOf(*arrow, kArrowBob));  // the whole way it bobs
  // The holes and screws of the current level count as obstacles too; with no level loaded, only
  // the holder and the arrow do.
  if (LevelManager::Exists())
    if (const Level* level = LevelManager::Ins().currentLevel.get()) {
      AddDrawnRects(engine().camera(), level->holes, avoid);
      AddDrawnRects(engine().camera(), level->screws, avoid);
    }
  // The note hangs from the holder, so its anchored position is in the holder's space.
  PlaceBubble(*note, *noteHome_, avoid);
}

// Undoes StartTut except for the count and add badges, which stay hidden until SetupBooster runs;
// UseTut calls it right after this.
void TutorialBoosterButton::EndTut() {
  arrowTween_.Kill();
  if (cutOutTut) cutOutTut->SetActive(false);
  if (rt::Button* b = MainButton()) b->SetEnabled(true);
  game::UnblockInput();
  if (GamePlay::Exists()) GamePlay::Ins().blockPlay = false;
}

}  // namespace boltfall
