/*
 * Passes the puzzle's requests on to the game's managers, looking each one up at the time of the
 * call so that no pointer is kept across scenes.
 */
#include "puzzle/game_links.h"

#include "analytics/analytics_manager.h"
#include "save/data_manager.h"
#include "screens/form_game.h"
#include "screens/game_manager.h"
#include "screens/screen_calls.h"
#include "screens/ui_manager.h"
#include "services/vibration_manager.h"

namespace boltfall {

FormGame* GameScreen() { return UIManager::Exists() ? UIManager::Ins().formGame.get() : nullptr; }

bool IsPauseGame() {
  FormGame* form = GameScreen();
  return form && form->isPauseGame;
}

bool CanWin() {
  FormGame* form = GameScreen();
  // A missing screen counts as yes here and as no in IsPauseGame; both answers let play go on.
  return !form || form->canWin;
}

bool CanLose() {
  FormGame* form = GameScreen();
  return !form || form->canLose;
}

void SaveRecord() {
  if (DataManager::Exists()) DataManager::Ins().SaveData();
}

PlayerRecord& Record() {
  if (DataManager::Exists()) return DataManager::Ins().dataSaved;
  // Lives as long as the process, so what one caller writes the next one reads, though SaveRecord
  // does not store it.
  static PlayerRecord standalone;
  return standalone;
}

GameState CurrentGameState() {
  // Without a manager this stays GAMEPLAY, whatever state ChangeGameState was asked for.
  return GameManager::Exists() ? GameManager::Ins().state : GameState::GAMEPLAY;
}

void ChangeGameState(GameState state) {
  if (GameManager::Exists()) GameManager::Ins().ChangeState(state);
}

void PlayGameSound(SOUND_TYPE type) {
  if (SoundManager::Exists()) SoundManager::Ins().PlaySound(type);
}

void Vibrate() {
  if (VibrationManager::Exists()) VibrationManager::Ins().TriggerVibrate();
}

AnalyticsManager* Analytics() { return AnalyticsManager::Ins.get(); }

void ShowRewardedAd(const std::string& placement, std::function<void()> onFinish, std::function<void()> onFail) {
  screen::ShowRewarded(placement, std::move(onFinish), std::move(onFail));
}

}  // namespace boltfall
