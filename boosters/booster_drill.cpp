/*
 * Describes the drill as one constant table of data and member pointers, handed to the shared
 * board-mode code both by the button's Mode() and by the free EnterDrillMode().
 */
#include "boosters/booster_drill.h"

#include "puzzle/level.h"
#include "save/player_record.h"
#include "screens/form_game.h"

namespace boltfall {

namespace {

constexpr BoardMode kDrillMode{
    .stock = &PlayerRecord::boosterDrill,
    .pressEvent = "booster_drill",
    .spendEvent = "drill",
    .drills = true,
    .hidesTutorialOnUse = true,
    .putsLiftedScrewBack = false,
    .updateButton = &FormGame::UpdateBoosterDrill,
    .openPhase = &FormGame::OpenPopupPhaseDrill,
    .openOffer = &FormGame::OpenPopupDrill,
    .flash = &Level::FlashingSquare,
};

}  // namespace

// The same table as the button's, so both ways in agree.
void EnterDrillMode() { EnterBoardMode(kDrillMode); }

const BoardMode& BoosterDrill::Mode() const { return kDrillMode; }

}  // namespace boltfall
