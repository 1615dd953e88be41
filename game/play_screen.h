// The game screen as the board sees it: the play gates it obeys (isPauseGame, canWin, canLose)
// and the requests a level makes of the screen. The game screen (FormGame) is the one.
#pragma once

namespace rt {
class GameObject;
}

namespace boltfall {

class PlayScreen {
 public:
  virtual ~PlayScreen() = default;

  // The play gates.
  bool canLose = true;
  bool canWin = true;
  bool isPauseGame = false;

  virtual void PauseGame() = 0;
  virtual void ResumeGame() = 0;
  // The level is a rescue: the screen shows the friend's bar instead of the level label.
  virtual void SetupRescue() = 0;
  // A key was used: the screen's key count and the friend move on.
  virtual void UpdateKey() = 0;
  virtual void OpenPopupWin() = 0;
  virtual void OpenPopupWinSuperHard() = 0;
  virtual void OpenPopupLose() = 0;
  virtual void OpenPopupRestart() = 0;
  // Opens the tutorial's hand popup and returns its object (null when the screen has none).
  virtual rt::GameObject* OpenTutorialPopup() = 0;
};

// The scene's screen desk (the UIManager): the game screen of the loaded scene, the input blocker
// and the scene change.
class ScreenDesk {
 public:
  virtual ~ScreenDesk() = default;
  virtual PlayScreen* PlayScreenOfScene() = 0;
  virtual void BlockInput() = 0;
  virtual void UnblockInput() = 0;
  virtual void ReloadGameScene() = 0;
};

}  // namespace boltfall
