// The super-hard win: the time taken against the best time, and the card's coin reward on the
// first win of that level.
#pragma once
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/ui/ui_text.h"
#include "save/player_record.h"
#include "screens/screen_popup.h"

namespace boltfall {

class PopupWinSuperHard : public ScreenPopup {
 public:
  // Scene data.
  rt::Ref<rt::GameObject> coinHolder;
  rt::Ref<rt::Text> coinText, bestText;

  // Records a win of super-hard level `superHardLevel` in `seconds`: the best time (lowest; the
  // first win sets it), and on the first win the card's reward and the won status. Returns the
  // coins paid (0 after the first win).
  static int RecordWin(PlayerRecord& record, int seconds, int coinReward);

  // Set-up when shown: reads the time taken from the game screen.
  void OnEnable() override;
  // Its button: back to the normal levels.
  void Continue();
};

}  // namespace boltfall
