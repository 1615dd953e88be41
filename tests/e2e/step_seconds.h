// What the end-to-end tests share beside the session: how long the game's steps may take, in
// seconds of frames, and the game screen they tap through.
#pragma once
#include "screens/form_game.h"
#include "screens/ui_manager.h"

namespace boltfall::e2e {

constexpr float kLaunchSeconds = 10;  // loading bar, fade and the first board
constexpr float kOpenSeconds = 1;     // pop-in of a popup and the ad view's load
constexpr float kWinSeconds = 20;     // celebration, a possible interstitial, the win popup

inline FormGame& Form() { return *UIManager::Ins().formGame; }

}  // namespace boltfall::e2e
