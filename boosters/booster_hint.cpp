/*
 * Trades one hint from the player record for the solution picture, or opens the offer when none is
 * left.
 */
#include "boosters/booster_hint.h"

#include "analytics/analytics_manager.h"
#include "game/game_context.h"
#include "screens/form_game.h"

namespace boltfall {

void BoosterHint::Start() {
  const PlayerRecord& record = game::Record();
  // One flag picks both the picture set and the level index; mixing them would prefetch another
  // level's picture.
  if (HintPictures* pictures = (record.isSuperHard ? allSuperHardHints : allHints).get())
    pictures->Prefetch(record.isSuperHard ? record.superHardLevel : record.indexLevel);
}

int32_t& BoosterHint::Stock() { return game::Record().boosterHint; }

void BoosterHint::UseBoosterHint() {
  AnalyticsManager* analytics = game::Analytics();
  if (analytics) analytics->button_press("booster_hint");
  FormGame* form = FormGame::Ins();
  if (Stock() < 1) {
    if (form) form->OpenPopupHint();
    return;
  }
  // Stock() is a reference into the record: 1 becomes 0 here, and SetupBooster() below then shows
  // the add badge.
  --Stock();
  if (analytics) analytics->booster_spend("hint", game::Record().level + 1);
  if (form) {
    form->UpdateBoosterHint();
    form->OpenPopupShowHint();
  }
  SetupBooster();
  game::Click();
}

}  // namespace boltfall
