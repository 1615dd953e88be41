/*
 * Describes the remover as a constant table that the button and EnterRemoverMode() both pass to
 * the shared board-mode code.
 */
#include "boosters/booster_screw.h"

#include "puzzle/level.h"
#include "save/player_record.h"
#include "screens/form_game.h"

namespace boltfall {

namespace {

// The three flags are the reverse of the drill's: drills is false here and putsLiftedScrewBack
// true.
constexpr BoardMode kScrewMode{
    .stock = &PlayerRecord::boosterScrew,
    .pressEvent = "booster_screw",
    .spendEvent = "screw",
    .drills = false,
    .hidesTutorialOnUse = false,
    .putsLiftedScrewBack = true,
    .updateButton = &FormGame::UpdateBoosterScrew,
    .openPhase = &FormGame::OpenPopupPhaseScrew,
    .openOffer = &FormGame::OpenPopupScrew,
    .flash = &Level::FlashingAllScrew,
};

}  // namespace

void EnterRemoverMode() { EnterBoardMode(kScrewMode); }

const BoardMode& BoosterScrew::Mode() const { return kScrewMode; }

}  // namespace boltfall
