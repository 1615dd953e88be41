// Scene data of the boosters on the game screen: the drill, remover and hint components on the
// screen's three booster buttons, the drill and remover tutorial overlays (on a canvas of their
// own above the input blocker), the two phase panels, the three offer popups and the hint picture
// popup (each popup built when first opened), wired into FormGame.
#pragma once
#include <string>
#include <vector>

#include "boosters/hint_pictures.h"
#include "runtime/core/engine.h"
#include "runtime/ui/ui_text.h"
#include "screens/form_game.h"

namespace boltfall {

class BoosterDrill;
class BoosterScrew;
class BoosterHint;

// Canvas sorting order of the tutorial overlays: above the input blocker (1000).
inline constexpr int kBoosterTutorialOrder = 1100;

// One booster button of the screen with its two badges.
struct BoosterButtonParts {
  rt::GameObject* button = nullptr;
  rt::GameObject* quantityGO = nullptr;
  rt::Text* quantityText = nullptr;
  rt::GameObject* quantityAdd = nullptr;
};

struct BoosterScreenParts {
  BoosterDrill* drill = nullptr;
  BoosterScrew* screw = nullptr;
  BoosterHint* hint = nullptr;
};

// Builds the boosters into the screen: the components take the buttons over (replacing the
// screen's plain slots), popups go under popupCanvas. allHints and allSuperHardHints are the
// hint pictures of the normal and super-hard levels.
BoosterScreenParts BuildBoosters(rt::Engine& engine, FormGame& form, const BoosterButtonParts& drill,
                                 const BoosterButtonParts& screw, const BoosterButtonParts& hint,
                                 rt::GameObject& popupCanvas, HintPicturesPtr allHints,
                                 HintPicturesPtr allSuperHardHints);

}  // namespace boltfall
