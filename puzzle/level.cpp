/*
 * Wires a loaded level once and then serves requests on its pieces: flashing, the rescue animation
 * and giving screws back. OnInit has each hole spawn its screw, finds the plates over that screw
 * by a point query, and gives each one a plate hole and a Screw_Hole link, from which the plate
 * later works out how it is held. The screws come from a pool, so they are handed back before the
 * level goes.
 */
#include "puzzle/level.h"

#include "game/game_context.h"
#include "puzzle/board_layers.h"
#include "puzzle/cache.h"
#include "puzzle/flinker.h"
#include "puzzle/game_play.h"
#include "puzzle/hole.h"
#include "puzzle/iron.h"
#include "puzzle/key.h"
#include "puzzle/screw.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "runtime/physics/physics_world.h"
#include "save/player_record.h"
#include "services/simple_pool.h"

namespace boltfall {

namespace {

// Plate holes draw just above their plate.
int PlateHoleOrder(int plateLayer) { return plateLayer * 2 + 4; }

uint32_t IronMask() { return GamePlay::Exists() ? GamePlay::Ins().ironLayerMask : LayerBit(kIronLayer); }

}  // namespace

void Level::OnInit() {
  rt::Engine& eng = engine();
  // One physics sync for every hole's query: what the loop adds (screws, plate holes) changes no
  // plate's shape or pose.
  const rt::PhysicsWorld::QueryBatch batch(eng.system<rt::PhysicsWorld>());
  for (const rt::Ref<Hole>& ref : holes) {
    Hole* hole = ref.get();
    if (!hole) continue;
    hole->OnInit(*this);
    if (!hole->hasScrew) continue;
    const rt::Vec3 at = hole->transform().position();
    // Each plate found at the point is linked, so one screw may pin a stack of several.
    for (rt::Collider2D* c : eng.system<rt::PhysicsWorld>().OverlapPointAll(at.xy(), IronMask())) {
      Iron* iron = c->gameObject().GetComponent<Iron>();
      if (!iron || !holeInIron) continue;
      HoleInIron* plateHole = eng.Instantiate(*holeInIron);
      // Placed in world space before being parented, so that the local position read below is the
      // anchor in the plate's own coordinates.
      plateHole->trans->SetPosition(at);
      plateHole->trans->SetLocalRotation(0);
      plateHole->SetParent(iron->transform());
      plateHole->SetOrderInLayer(PlateHoleOrder(iron->layer));
      plateHole->SetRotation();
      const rt::Vec3 plateScale = iron->transform().localScale();
      // Cancels the plate's scale so the hole keeps its size: a plate scaled 2 x 0.5 gets a hole
      // scaled 0.5 x 2.
      plateHole->SetScale(1 / plateScale.x, 1 / plateScale.y);
      const rt::Vec3 local = plateHole->trans->localPosition();
      iron->screws_holes.emplace_back(hole->screw.get(), hole, local.x, local.y, true);
      iron->allRends.push_back(plateHole->spriteRenderer);
    }
  }
  for (const rt::Ref<Key>& key : keys)
    if (key) key->OnInit(*this);
  isDefeatChecked = false;
  game::ChangeGameState(GameState::GAMEPLAY);
  const PlayerRecord& record = game::Record();
  if (!record.isChallenge && !record.isSuperHard) {
    ChangeBoardType();
    ChangeBracketType();
  }
}

Level::BoardMark Level::CurrentBoardMark() const {
  return {BoardFlag::Writes(), rt::Object::ExpiredCount(), holes.size(), irons.size(), keys.size()};
}

void Level::OnDestroy() {
  ReturnScrews();
  holeCovers_.Clear();  // while the holes' nodes are still there
}

void Level::ReturnScrews() {
  for (const rt::Ref<Screw>& screw : screws)
    if (screw) SimplePool::Reclaim(screw.get());
  // Emptied, so a later call (the deferred OnDestroy) takes none back that the pool gave out again.
  screws.clear();
}

void Level::FlashingScrew(Screw& target) {
  for (const rt::Ref<Hole>& hole : holes) {
    if (!hole || !hole->screw) continue;
    // The other screws are told to stop, so at most the target flashes afterwards.
    if (!hole->hasScrew || hole->screw.get() != &target) hole->screw->StopFlashingScrew();
    else hole->screw->FlashingScrew();
  }
}

void Level::FlashingAllScrew() {
  // Locked holes are passed over because their screw object is still hidden.
  for (const rt::Ref<Hole>& hole : holes)
    if (hole && hole->screw && hole->hasScrew && !hole->hasLock && !hole->hasAdsHole) hole->screw->FlashingScrew();
}

void Level::StopFlashingAllScrew() {
  for (const rt::Ref<Hole>& hole : holes)
    if (hole && hole->screw && hole->hasScrew) hole->screw->StopFlashingScrew();
}

void Level::FlashingSquare() {
  if (!square) return;
  if (Flinker* flinker = Cache::GetFlinker(square->gameObject())) flinker->SetEnabled(true);
}

void Level::StopFlashingSquare() {
  if (!square) return;
  if (Flinker* flinker = Cache::GetFlinker(square->gameObject())) {
    flinker->DisableFlinker();
    flinker->SetEnabled(false);
  }
}

void Level::RescueAnim() {
  // Calls after the last key leave the final animation alone.
  if (targetRescue <= 0) return;
  --targetRescue;
  // Killed before the new animation starts, or the earlier key's delayed "sad_loop" would cut this
  // one short.
  rescueSadTurn_.Kill();
  if (!rescueAnim) return;
  if (targetRescue == 0) {
    rescueAnim->SetAnimation(0, "happy_loop", true);
    return;
  }
  rescueAnim->SetAnimation(0, "happy", true);
  // The callback holds its own reference and tests it, since the character may be gone when the
  // second is over.
  rt::Ref<rt::AnimationPlayer> anim = rescueAnim;
  rescueSadTurn_ = engine()
      .system<rt::TweenManager>()
      .DelayedCall(kRescueHappySeconds,
                   [anim] {
                     if (anim) anim->SetAnimation(0, "sad_loop", true);
                   })
      .SetTarget(rescueAnim->gameObject());
}

}  // namespace boltfall
