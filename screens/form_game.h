// The game screen over the board. This first form carries the play gates the puzzle obeys
// (isPauseGame, canWin, canLose with PauseGame and ResumeGame) and the openers the puzzle calls;
// the popups themselves come with the game screen.
#pragma once
#include "runtime/component.h"
#include "runtime/game_object.h"
#include "runtime/ref.h"
#include "runtime/tween.h"

namespace boltfall {

class GamePlay;
class PopupTutorial;
class CamControl;

class FormGame : public rt::Component {
 public:
  // Seconds after ResumeGame before a win or a defeat may be declared again.
  static constexpr float kResumeGateDelay = 0.5f;

  // Scene data.
  rt::Ref<GamePlay> gamePlay;
  rt::Ref<PopupTutorial> popupTutorial;
  rt::Ref<rt::GameObject> levelHolder, levelRescueHolder;
  rt::Ref<CamControl> camControl;

  bool canLose = true;
  bool canWin = true;
  bool isPauseGame = false;

  // Board moves refused, the defeat countdown paused, no win or defeat declared.
  void PauseGame();
  // Board moves allowed at once; the countdown and the win and defeat gates 0.5 s later.
  void ResumeGame();

  void OpenPopupWin();
  void OpenPopupWinSuperHard();
  void OpenPopupLose();
  void OpenPopupRestart();
  void OpenPopupTutorial();
  // The rescue layout of the level area and the wider camera.
  void SetupRescue();
  // A rescue key reached its chain: the character's next animation step.
  void UpdateKey();

 private:
  rt::Tween resumeGates_;
};

}  // namespace boltfall
