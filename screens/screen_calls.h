// Short, null-safe ways for the game screen and its popups to reach the long-lived managers:
// sounds with their vibration, analytics, advertisements, the input blocker, the player record and
// the scene reload. A manager that is not in the scene (tests, tools) is skipped; an advertisement
// request without an ad manager completes its interstitial at once and fails its rewarded ad.
#pragma once
#include <functional>
#include <string>

#include "save/player_record.h"
#include "services/sound_manager.h"

namespace boltfall {

class AdsManager;
class AnalyticsManager;
class FormGame;

namespace screen {

using Action = std::function<void()>;

// Coins of the gift that follows a shown interstitial.
inline constexpr int kGiftCoins = 5;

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

// The game screen of the current scene, or null.
FormGame* Form();

// The player record (throws when no DataManager exists).
PlayerRecord& Record();

}  // namespace screen
}  // namespace boltfall
