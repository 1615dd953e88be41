#include "boosters/popup_phase_drill.h"

#include "puzzle/level_manager.h"
#include "runtime/engine.h"

namespace boltfall {

void PopupPhaseDrill::Show() {
  BoosterPhase::Show();
  SetShown(descriptGO, true);
  SetShown(confirmBtn, false);
  if (LevelManager::Exists()) LevelManager::Ins().ResetCountTween();
}

void PopupPhaseDrill::OpenConfirm() {
  SetShown(descriptGO, false);
  SetShown(confirmBtn, true);
}

void PopupPhaseDrill::ConfirmDrill() { ConfirmAction(); }

void PopupPhaseDrill::ConfirmInScene() {
  rt::Engine* engine = rt::Engine::Active();
  if (PopupPhaseDrill* panel = engine ? engine->FindObjectOfType<PopupPhaseDrill>(true) : nullptr) panel->ConfirmDrill();
  else ConfirmWithoutPanel();
}

}  // namespace boltfall
