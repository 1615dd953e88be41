// Scene data of the game screen: the top bar, the bottom bars of each mode, the super-hard
// controls, the celebration effects and the popups of this screen (win, lose, restart, gift),
// wired into FormGame. Other parts' popups and the booster components attach to the slots and
// objects this returns.
#pragma once
#include <functional>
#include <vector>

#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/render/sprite.h"
#include "screens/form_game.h"

namespace boltfall {

// Canvas sorting orders of the game screen's layers (the fade is at 900, the input blocker at 1000).
inline constexpr int kGameScreenOrder = 10;
inline constexpr int kWinEffectOrder = 50;
inline constexpr int kPopupOrder = 100;
inline constexpr int kFlyingCoinOrder = 200;

// What other parts hook into.
struct GameScreenParts {
  rt::GameObject* screenCanvas = nullptr;  // the bars and buttons
  rt::GameObject* popupCanvas = nullptr;   // popups go under this, one child each
  // The three booster buttons, each with a stock badge and an "add" badge.
  struct Booster {
    rt::GameObject* button = nullptr;
    rt::GameObject* quantityGO = nullptr;
    rt::Text* quantityText = nullptr;
    rt::GameObject* quantityAdd = nullptr;
  } drill, screw, hint;
  rt::GameObject* settingsBtn = nullptr;
};

// Builds the screen into the scene and fills form's scene data. backgroundCv (may be null) is
// the layer behind the board that the shop and the win popup hide.
GameScreenParts BuildGameScreen(rt::Engine& engine, FormGame& form, rt::GameObject* backgroundCv);

// Builds the win, lose, restart and gift popups under the popup canvas (game_popups.cpp).
void BuildGamePopups(rt::Engine& engine, FormGame& form, rt::GameObject& popupCanvas);
// Draws the game popups' biggest pictures (the win gauge and its needle) ahead of their first
// build; safe on a worker thread.
void DrawGamePopupArt();
// Every picture the win popup shows (and the stars of the celebration before it), one call each
// (safe on a worker thread), with the card its skin progress shows now: drawn ahead of the win by
// the popup's stand-in (LazyPopup::art).
std::vector<std::function<rt::SpritePtr()>> WinPopupArt();

}  // namespace boltfall
