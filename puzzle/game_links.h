// The puzzle's ways into the rest of the game: the game screen's play gates, the player record,
// the game state, sound and vibration, analytics and rewarded ads. Each works when its manager is
// missing (a board built alone in a tool or test): gates open, no sound, nothing sent.
#pragma once
#include <functional>
#include <string>

#include "screens/game_state.h"
#include "services/sound_manager.h"

namespace boltfall {

class FormGame;
class AnalyticsManager;
struct PlayerRecord;

// The game screen of the loaded game scene, or null.
FormGame* GameScreen();
bool IsPauseGame();
bool CanWin();
bool CanLose();

// The live player record (a default one when no DataManager runs).
PlayerRecord& Record();
// Writes the record to the store now (nothing without a DataManager).
void SaveRecord();

GameState CurrentGameState();
void ChangeGameState(GameState state);

void PlayGameSound(SOUND_TYPE type);
void Vibrate();

// The analytics manager, or null.
AnalyticsManager* Analytics();

// Asks the ad manager for a rewarded ad; exactly one of the two actions runs, once, on the main
// thread (onFail at once when no ad manager runs).
void ShowRewardedAd(const std::string& placement, std::function<void()> onFinish, std::function<void()> onFail);

}  // namespace boltfall
