/*
 * The trigger callback only counts and sets isWin at the exact total; Update holds that flag until
 * game::CanWin() agrees, and clears it before calling Victory() so one total wins once.
 */
#include "puzzle/range_check_iron.h"

#include "game/game_context.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "runtime/physics/physics_collider.h"

namespace boltfall {

void RangeCheckIron::OnTriggerEnter2D(rt::Collider2D& other) {
  if (other.gameObject().tag != "Iron") return;
  if (LevelManager::Exists()) --LevelManager::Ins().ironLeft;
  ++numberIron;
  if (level && numberIron == level->numberIron) isWin = true;
}

void RangeCheckIron::Update() {
  if (!isWin || !game::CanWin()) return;
  isWin = false;
  if (LevelManager::Exists()) LevelManager::Ins().Victory();
}

}  // namespace boltfall
