// GamePlay's booster modes: the drill cuts a new empty hole where the player taps; the screw
// remover takes the tapped screw off the board for good. Each mode takes the taps over while its
// flag is set (the dispatch is in game_play.cpp) and ends with its action.
#include <cmath>

#include "game/game_context.h"
#include "puzzle/cache.h"
#include "puzzle/flinker.h"
#include "puzzle/game_play.h"
#include "puzzle/hole.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "puzzle/screw.h"
#include "runtime/core/engine.h"
#include "runtime/physics/physics_world.h"

namespace boltfall {

namespace {

// Points round the rim of a drilled hole that must all lie on the board, every 45 degrees.
constexpr int kRimPoints = 8;

}  // namespace

bool GamePlay::CanDrillAt(rt::Vec2 at) const {
  rt::PhysicsWorld& physics = engine().system<rt::PhysicsWorld>();
  // No hole under or beside a plate, none overlapping another hole.
  if (physics.OverlapCircle(at, radiusHole, ironLayerMask) || physics.OverlapCircle(at, radiusHole, holeLayerMask))
    return false;
  // The whole rim on the board.
  for (int k = 0; k < kRimPoints; ++k) {
    const float a = float(k) * 2 * float(M_PI) / kRimPoints;
    if (!physics.OverlapPoint(at + rt::Vec2(std::cos(a), std::sin(a)) * radiusHole, squareLayer)) return false;
  }
  return true;
}

void GamePlay::DrillHoleHandling() {
  rt::Vec2 tap;
  if (!blockPlay && TapThisFrame(tap) && CanDrillAt(tap)) {
    if (holeDrill || holeSquareDrill) RemoveDrillHole(tap);
    else DrillHole(tap);
  }
  if (isComfirm && holeDrill && holeSquareDrill) ComfirmDrillHole();
}

void GamePlay::DrillHole(rt::Vec2 at) {
  game::Sound(SOUND_TYPE::UI_CLICK);
  game::Vibrate();
  Level* level = LevelManager::Played();
  const rt::Vec3 where{at.x, at.y, 0};
  if (holePrefab) {
    rt::GameObject* go = engine().Instantiate(*holePrefab, level ? &level->transform() : nullptr);
    go->transform().SetPosition(where);
    go->transform().SetRotation(0);
    holeDrill = go;
    if (Hole* hole = go->GetComponent<Hole>()) hole->InitSkin();
  }
  if (holeInSquarePrefab) {
    rt::GameObject* go = engine().Instantiate(*holeInSquarePrefab, level ? level->square.get() : nullptr);
    go->transform().SetPosition(where);
    holeSquareDrill = go;
  }
  if (level) level->StopFlashingSquare();
  if (boosterModes.drillPicked) boosterModes.drillPicked();
  else isComfirm = true;
  game::Vibrate();
}

void GamePlay::RemoveDrillHole(rt::Vec2 at) {
  const rt::Vec3 where{at.x, at.y, 0};
  if (holeDrill) holeDrill->transform().SetPosition(where);
  if (holeSquareDrill) holeSquareDrill->transform().SetPosition(where);
}

void GamePlay::ComfirmDrillHole() {
  Level* level = LevelManager::Played();
  if (Hole* hole = holeDrill ? holeDrill->GetComponent<Hole>() : nullptr; hole && level) {
    hole->OnInit(*level);
    hole->InitSkin();
    level->holes.push_back(hole);
  }
  holeDrill = nullptr;
  holeSquareDrill = nullptr;
  isDrillHole = false;
  isComfirm = false;
}

void GamePlay::ResetHoleDrill() {
  if (holeDrill) engine().Destroy(holeDrill.get());
  if (holeSquareDrill) engine().Destroy(holeSquareDrill.get());
  holeDrill = nullptr;
  holeSquareDrill = nullptr;
}

void GamePlay::DeleteScrewHandling() {
  rt::Vec2 tap;
  if (!blockPlay && TapThisFrame(tap)) {
    rt::PhysicsWorld& physics = engine().system<rt::PhysicsWorld>();
    rt::Collider2D* s = physics.OverlapPoint(tap, screwLayerMask);
    rt::Collider2D* l = physics.OverlapPoint(tap, lockLayerMask);
    if (Screw* screw = s && !l ? Cache::GetScrew(*s) : nullptr) {
      screwDelete = screw;
      if (Level* level = LevelManager::Played()) level->FlashingScrew(*screw);
      if (boosterModes.screwPicked) boosterModes.screwPicked();
      else isComfirm = true;
      game::Vibrate();
    }
  }
  if (isComfirm && screwDelete) {
    isComfirm = false;
    isDeleteScrew = false;
    Screw& screw = *screwDelete;
    RemoveScrewFromIron(screw);
    DeleteScrew(screw);
    screwDelete = nullptr;
  }
}

void GamePlay::DeleteScrew(Screw& screw) {
  if (screw.flinker) {
    screw.flinker->DisableFlinker();
    screw.flinker->SetEnabled(false);
  }
  if (Hole* hole = screw.hole.get()) {
    hole->hasScrew = false;
    if (hole->collider) hole->collider->SetTrigger(true);
  }
  screw.gameObject().SetActive(false);
}

void GamePlay::ResetScrewDelete() {
  currentScrew = nullptr;
  if (Level* level = LevelManager::Played()) level->StopFlashingAllScrew();
}

}  // namespace boltfall
