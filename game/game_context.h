// The game's context: what every part of the game asks for (the game screen and its play gates,
// the player record, the game state, sounds and vibration, analytics and advertisements, the
// input blocker, the scene reload), one meaning for each call. Each works when its manager is
// missing (a board built alone in a tool or test): gates open, no sound, nothing sent, an
// interstitial completes at once and a rewarded ad fails.
#pragma once
#include <functional>
#include <string>

#include "game/game_state.h"
#include "game/play_screen.h"
#include "game/sound_manager.h"
#include "save/player_record.h"

namespace boltfall {

class AdsManager;
class AnalyticsManager;

namespace game {

using Action = std::function<void()>;

// Coins of the gift that follows a shown interstitial.
inline constexpr int kGiftCoins = 5;

// The screen desk registers how it is found when it wakes (null while there is none).
void SetScreenDesk(ScreenDesk* (*current)());

// The game screen of the loaded game scene, or null.
PlayScreen* Screen();
bool IsPauseGame();
bool CanWin();
bool CanLose();

// The live player record (a default one when no DataManager runs).
PlayerRecord& Record();

GameState CurrentGameState();
void ChangeGameState(GameState state);

void Sound(SOUND_TYPE type);
// UI_CLICK and a vibration: what every button does.
void Click();
void Vibrate();

// The analytics manager, or null.
AnalyticsManager* Analytics();
// The ad manager, or null.
AdsManager* Ads();

void ShowInterstitial(const std::string& placement, Action onFinish);
void ShowInterstitialWin(const std::string& placement, Action onFinish);
// Exactly one of the two actions runs, once, on the main thread.
void ShowRewarded(const std::string& placement, Action onFinish, Action onFail);
void BannerToMrec();  // a popup with an ad offer opens
void MrecToBanner();  // it closes
// True once when an interstitial has just been shown: the gift is owed and now taken.
bool TakeGift();
void CountLoss();  // a restart or a try again, toward the next interstitial

void BlockInput();
void UnblockInput();
// Saves the record, then reloads the game scene (the level the record now names).
void ReloadGame();
// Writes the record to the store now.
void SaveRecord();

}  // namespace game
}  // namespace boltfall
