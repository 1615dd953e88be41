#include "screens/form_game.h"

#include <spdlog/spdlog.h>

#include "puzzle/cam_control.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "puzzle/popup_tutorial.h"
#include "runtime/engine.h"
#include "runtime/tween_manager.h"
#include "services/sound_manager.h"

namespace boltfall {

void FormGame::PauseGame() {
  // A pause inside the half second after a resume must not be undone by that resume's gates.
  resumeGates_.Kill();
  isPauseGame = true;
  if (LevelManager::Exists()) LevelManager::Ins().PauseCountTween();
  canLose = false;
  canWin = false;
}

void FormGame::ResumeGame() {
  isPauseGame = false;
  resumeGates_.Kill();
  rt::Ref<FormGame> self = this;
  resumeGates_ = engine()
                     .tweens()
                     .DelayedCall(kResumeGateDelay,
                                  [self] {
                                    if (!self) return;
                                    if (LevelManager::Exists()) LevelManager::Ins().ResumeCountTween();
                                    self->canLose = true;
                                    self->canWin = true;
                                  })
                     .SetTarget(gameObject());
}

void FormGame::OpenPopupWin() { spdlog::info("Win"); }

void FormGame::OpenPopupWinSuperHard() { spdlog::info("Win super hard"); }

void FormGame::OpenPopupLose() { spdlog::info("Lose"); }

void FormGame::OpenPopupRestart() { spdlog::info("Restart"); }

void FormGame::OpenPopupTutorial() {
  if (popupTutorial && popupTutorial->popupGO) popupTutorial->popupGO->SetActive(true);
  if (SoundManager::Exists()) SoundManager::Ins().PlaySound(SOUND_TYPE::POPUP_CLICK);
}

void FormGame::SetupRescue() {
  if (levelHolder) levelHolder->SetActive(false);
  if (levelRescueHolder) levelRescueHolder->SetActive(true);
  if (camControl) camControl->SetupRescue();
}

void FormGame::UpdateKey() {
  if (LevelManager::Exists() && LevelManager::Ins().currentLevel) LevelManager::Ins().currentLevel->RescueAnim();
}

}  // namespace boltfall
