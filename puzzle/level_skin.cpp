// The chosen skins applied to the pieces of a level.
#include "catalogue/game_config.h"
#include "game/game_context.h"
#include "puzzle/board_art.h"
#include "puzzle/hole.h"
#include "puzzle/iron.h"
#include "puzzle/level.h"
#include "puzzle/level_data.h"
#include "puzzle/screw.h"
#include "puzzle/screw_skin.h"
#include "runtime/core/checked_at.h"
#include "save/player_record.h"

namespace boltfall {

void Level::ChangeScrewType() {
  for (const rt::Ref<Screw>& screw : screws)
    if (screw) screw->ChangeScrewType();
}

// Board and holes share backCurrent, so the board list and the hole list of the chosen kind must
// both have an entry at that index. Both lookups come before the first change, so an index outside
// either list throws with the old skin still whole.
void Level::ChangeBoardType() {
  if (!GameConfig::Exists()) return;
  const GameConfig& config = GameConfig::Ins();
  const PlayerRecord& record = game::Record();
  const bool special = record.isBackSpecial;
  const SkinLook& boardLook = special ? rt::CheckedAt(config.backSpecialSkins, record.backCurrent, "backSpecialSkins")
                                      : rt::CheckedAt(config.backNormalSkins, record.backCurrent, "backNormalSkins");
  const SkinLook& hole = special ? rt::CheckedAt(config.backHoleSpecialSkins, record.backCurrent, "backHoleSpecialSkins")
                                 : rt::CheckedAt(config.backHoleNormalSkins, record.backCurrent, "backHoleNormalSkins");
  // The picture is drawn to the board's shape, so it needs the level data; the holes below are
  // updated even without it.
  if (squareRend && data) squareRend->sprite = BoardSprite(boardLook, data->board);
  currentBackMaterial = HoleMaterial(hole);
  for (const rt::Ref<Hole>& h : holes)
    if (h) h->UpdateHoleSkin(currentBackMaterial);
}

void Level::ChangeBracketType() {
  if (!GameConfig::Exists()) return;
  const GameConfig& config = GameConfig::Ins();
  const PlayerRecord& record = game::Record();
  const SkinLook& look = record.isBracketSpecial
                             ? rt::CheckedAt(config.bracketSpecialSkins, record.bracketCurrent, "bracketSpecialSkins")
                             : rt::CheckedAt(config.bracketNormalSkins, record.bracketCurrent, "bracketNormalSkins");
  // Kept on the level as well as handed to each plate. An empty reference in the list is skipped.
  currentBracketMaterial = BracketMaterial(look);
  for (const rt::Ref<Iron>& iron : irons)
    if (iron) iron->UpdateSkin(currentBracketMaterial);
}

}  // namespace boltfall
