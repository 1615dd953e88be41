// What the drill's and the remover's phase panels share: the panel explains the booster while its
// mode waits for the player's tap on the board, and the tap itself confirms it. The panel covers
// only its own strip of the screen so taps on the board reach the board.
#pragma once
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "screens/screen_popup.h"

namespace boltfall {

class BoosterPhase : public ScreenPopup {
 public:
  // Scene data.
  rt::Ref<rt::GameObject> thisGO;      // the panel
  rt::Ref<rt::GameObject> descriptGO;  // the description
  rt::Ref<rt::GameObject> confirmBtn;  // hidden while the description shows

 protected:
  // Hides the panel and lets play go on with the pending action confirmed: booster buttons back,
  // game resumed, state GAMEPLAY, a new defeat check allowed, GamePlay.isComfirm set; a click.
  void ConfirmAction();
};

// The same confirmation when the scene has no panel of that kind (a board without the screen).
void ConfirmWithoutPanel();

// Shows or hides an object behind a handle that may be empty.
void SetShown(const rt::Ref<rt::GameObject>& go, bool shown);

}  // namespace boltfall
