#include "meta/cheat_panel.h"

#include <algorithm>
#include <string>

#include "screens/form_game.h"
#include "screens/screen_calls.h"

namespace boltfall {

void CheatPanel::ApplyJump(PlayerRecord& record, int level, int levelCount) {
  level = std::max(level, 0);
  record.level = level;
  // Past the end of the list the level index keeps the last level; the win popup then picks replays.
  record.indexLevel = levelCount > 0 ? std::min(level, levelCount - 1) : level;
  record.isChallenge = false;
  record.isSuperHard = false;
}

void CheatPanel::OnEnable() {
  chosenLevel = screen::Record().level;
  Refresh();
}

void CheatPanel::StepLevel(int step) {
  chosenLevel = std::max(0, chosenLevel + step);
  if (levelCount > 0) chosenLevel = std::min(chosenLevel, levelCount - 1);
  screen::Click();
  Refresh();
}

void CheatPanel::JumpToLevel() {
  screen::Click();
  ApplyJump(screen::Record(), chosenLevel, levelCount);
  screen::ReloadGame();
}

void CheatPanel::GrantCoins() {
  screen::Click();
  AddSaturating(screen::Record().coin, kCoinGrant);
  if (FormGame* form = screen::Form()) form->UpdateCoin();
}

void CheatPanel::GrantBoosters() {
  screen::Click();
  PlayerRecord& record = screen::Record();
  AddSaturating(record.boosterDrill, kBoosterGrant);
  AddSaturating(record.boosterScrew, kBoosterGrant);
  AddSaturating(record.boosterHint, kBoosterGrant);
  if (FormGame* form = screen::Form()) {
    form->UpdateBoosterDrill();
    form->UpdateBoosterScrew();
    form->UpdateBoosterHint();
  }
}

void CheatPanel::ToggleCheatHard() {
  screen::Click();
  PlayerRecord& record = screen::Record();
  record.isCheatHard = !record.isCheatHard;
  Refresh();
}

void CheatPanel::Close() {
  screen::Click();
  if (FormGame* form = screen::Form()) form->ResumeGame();
  Hide();
}

void CheatPanel::Refresh() {
  if (levelText) levelText->text = "LEVEL " + std::to_string(chosenLevel + 1);
  if (hardText) hardText->text = screen::Record().isCheatHard ? "HARD: ON" : "HARD: OFF";
}

}  // namespace boltfall
