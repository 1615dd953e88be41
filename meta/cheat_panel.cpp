/*
 * Edits the player record from a test panel. Stepping changes only chosenLevel; the record takes
 * it over when JumpToLevel applies it and reloads the game. Grants write to the record at once and
 * then refresh the counters of the game form, if there is one.
 */
#include "meta/cheat_panel.h"

#include <algorithm>
#include <string>

#include "game/game_context.h"
#include "screens/form_game.h"

namespace boltfall {

// With 100 levels, a jump to 120 stores level 120 and indexLevel 99; with a count of 0 both become
// 120.
void CheatPanel::ApplyJump(PlayerRecord& record, int level, int levelCount) {
  level = std::max(level, 0);
  record.level = level;
  // Past the end of the list the level index keeps the last level; the win popup then picks replays.
  record.indexLevel = levelCount > 0 ? std::min(level, levelCount - 1) : level;
  record.isChallenge = false;
  record.isSuperHard = false;
}

void CheatPanel::OnEnable() {
  chosenLevel = game::Record().level;
  Refresh();
}

void CheatPanel::StepLevel(int step) {
  chosenLevel = std::max(0, chosenLevel + step);
  // With 10 levels, a step of 5 from 8 gives 13 and is cut to 9. A count of 0 has to skip this, or
  // the choice would become -1.
  if (levelCount > 0) chosenLevel = std::min(chosenLevel, levelCount - 1);
  game::Click();
  Refresh();
}

void CheatPanel::JumpToLevel() {
  game::Click();
  ApplyJump(game::Record(), chosenLevel, levelCount);
  game::ReloadGame();
}

void CheatPanel::GrantCoins() {
  game::Click();
  AddSaturating(game::Record().coin, kCoinGrant);
  if (FormGame* form = FormGame::Ins()) form->UpdateCoin();
}

void CheatPanel::GrantBoosters() {
  game::Click();
  PlayerRecord& record = game::Record();
  AddSaturating(record.boosterDrill, kBoosterGrant);
  AddSaturating(record.boosterScrew, kBoosterGrant);
  AddSaturating(record.boosterHint, kBoosterGrant);
  if (FormGame* form = FormGame::Ins()) {
    form->UpdateBoosterDrill();
    form->UpdateBoosterScrew();
    form->UpdateBoosterHint();
  }
}

void CheatPanel::ToggleCheatHard() {
  game::Click();
  PlayerRecord& record = game::Record();
  record.isCheatHard = !record.isCheatHard;
  Refresh();
}

void CheatPanel::Close() {
  game::Click();
  if (FormGame* form = FormGame::Ins()) form->ResumeGame();
  Hide();
}

void CheatPanel::Refresh() {
  if (levelText) levelText->text = "LEVEL " + std::to_string(chosenLevel + 1);
  if (hardText) hardText->text = game::Record().isCheatHard ? "HARD: ON" : "HARD: OFF";
}

}  // namespace boltfall
