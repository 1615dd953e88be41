/*
 * Teaches lifting a screw and putting it into a hole, as a two-step state machine polled by
 * Update. isPullUp holds the step: true while waiting for a screw to be lifted, false while one is
 * up. Start shows the first step; Update then switches steps when currentScrew appears or goes
 * away, moving the arrow, ring and popup along. When isFirstChange is set, Update clears them and
 * disables the component.
 */
#include "puzzle/tutorial.h"

#include "game/game_context.h"
#include "puzzle/flinker.h"
#include "puzzle/game_play.h"
#include "puzzle/hole.h"
#include "puzzle/level.h"
#include "puzzle/popup_tutorial.h"
#include "puzzle/screw.h"
#include "runtime/core/engine.h"

namespace boltfall {

void Tutorial::Start() {
  if (PlayScreen* form = game::Screen()) {
    if (rt::GameObject* popup = form->OpenTutorialPopup()) popupTutorial = popup->GetComponent<PopupTutorial>();
  }
  // Set before the search, so Update begins from the lift step even when no hole holds a screw.
  isPullUp = true;
  Hole* hole = FindHoleHasScrew();
  if (!hole) return;
  tutPullUp(hole->transform().position());
  if (popupTutorial) popupTutorial->tutPullUp();
  FlashFirstScrew(*hole);
}

void Tutorial::FlashFirstScrew(Hole& hole) {
  if (!hole.screw) return;
  if (hole.screw->flinker) hole.screw->flinker->isTut = true;
  if (level) level->FlashingScrew(*hole.screw);
}

void Tutorial::Update() {
  if (!GamePlay::Exists()) return;
  GamePlay& play = GamePlay::Ins();
  // Tested before the popup check below, so the arrow and ring are removed even when no popup was
  // found.
  if (play.isFirstChange) {
    if (currentArrow) currentArrow->SetActive(false);
    ClearStroke();
    if (popupTutorial) popupTutorial->Close();
    SetEnabled(false);
    return;
  }
  if (!popupTutorial) return;
  if (isPullUp) {
    if (!play.currentScrew) return;
    // The step changes even if no empty hole turns up; the arrow then stays where it was.
    isPullUp = false;
    Hole* hole = FindHoleHasNotScrew();
    play.currentScrew->StopFlashingScrew();
    if (hole) {
      tutPullDown(hole->transform().position());
      popupTutorial->tutPullDown();
    }
  } else if (!play.currentScrew) {
    isPullUp = true;
    Hole* hole = FindHoleHasScrew();
    if (hole) {
      tutPullUp(hole->transform().position());
      popupTutorial->tutPullUp();
      FlashFirstScrew(*hole);
    }
  }
}

Hole* Tutorial::FindHoleHasScrew() const {
  if (!level) return nullptr;
  for (const rt::Ref<Hole>& hole : level->holes)
    if (hole && hole->hasScrew) return hole.get();
  return nullptr;
}

Hole* Tutorial::FindHoleHasNotScrew() const {
  if (!level) return nullptr;
  for (const rt::Ref<Hole>& hole : level->holes)
    if (hole && !hole->hasScrew) return hole.get();
  return nullptr;
}

void Tutorial::PlaceArrow(rt::Vec3 position) {
  if (currentArrow) engine().Destroy(currentArrow.get());
  // Cleared before the template check, so with no template currentArrow ends up empty instead of
  // naming the destroyed arrow.
  currentArrow = nullptr;
  if (!arrowTutorial) return;
  rt::GameObject* arrow = engine().Instantiate(*arrowTutorial);
  const float rotation = arrowTutorial->transform().localRotation();
  arrow->transform().SetPosition(position + rt::Vec3(0, kArrowHeight, 0));
  arrow->transform().SetRotation(rotation);
  currentArrow = arrow;
}

void Tutorial::ClearStroke() {
  if (currenStroke) engine().Destroy(currenStroke.get());
  currenStroke = nullptr;
}

void Tutorial::tutPullUp(rt::Vec3 position) {
  PlaceArrow(position);
  // The lift step has no ring, so this removes one left by the put-down step.
  ClearStroke();
}

void Tutorial::tutPullDown(rt::Vec3 position) {
  PlaceArrow(position);
  ClearStroke();
  if (!strokeHole) return;
  rt::GameObject* ring = engine().Instantiate(*strokeHole);
  ring->transform().SetPosition(position);
  ring->transform().SetRotation(0);
  currenStroke = ring;
}

}  // namespace boltfall
