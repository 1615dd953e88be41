// The testers' panel of the marketing build: jump to a level, grant coins and boosters, switch
// the hard level list. The scene builds it only when the catalogue's isMkt is set.
#pragma once
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/ui/ui_text.h"
#include "save/player_record.h"
#include "screens/screen_popup.h"

namespace boltfall {

class CheatPanel : public ScreenPopup {
 public:
  static constexpr int kCoinGrant = 1000;  // coins per tap
  static constexpr int kBoosterGrant = 5;  // of each booster per tap

  // Scene data.
  rt::Ref<rt::Text> levelText, hardText;

  int chosenLevel = 0;  // zero-based level the jump goes to
  int levelCount = 0;   // normal levels in the game (0: unknown, no upper limit)

  void OnEnable() override;
  // Changes the level to jump to by `step`, kept within the level list.
  void StepLevel(int step);
  // Plays the chosen level next (the scene reloads).
  void JumpToLevel();
  void GrantCoins();
  void GrantBoosters();
  void ToggleCheatHard();
  void Close();

  // The record as a jump to `level` leaves it.
  static void ApplyJump(PlayerRecord& record, int level, int levelCount);

 private:
  void Refresh();
};

}  // namespace boltfall
