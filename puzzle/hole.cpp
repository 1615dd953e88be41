/*
 * Fills a hole at set-up with pieces from the pools, placed at its centre, and lists the screw and
 * ads-hole marker with the level. The three flags must be set before OnInit, because they decide
 * which pieces appear.
 */
#include "puzzle/hole.h"

#include "puzzle/ads_hole.h"
#include "puzzle/board_templates.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "puzzle/lock.h"
#include "puzzle/screw.h"
#include "services/simple_pool.h"

namespace boltfall {

void Hole::OnInit(Level& level) {
  if (collider) collider->SetTrigger(!hasScrew);
  const rt::Vec3 at = transform().position();

  // An empty hole gets a screw object too, left inactive below.
  Screw* s = SimplePool::Spawn<Screw>(PoolType::Screw);
  ResetScrew(*s);
  screw = s;
  s->OnInit(*this);
  s->TF().SetPosition(at);
  s->positionButton = at;
  s->PullDown();
  s->gameObject().SetActive(hasScrew);
  level.screws.push_back(s);

  if (hasLock) {
    Lock* lock = SimplePool::Spawn<Lock>(PoolType::Lock);
    loc = lock;
    lock->TF().SetPosition(at);
    // The lock hides the screw although hasScrew stays set; Key::CompleteMove shows it again.
    s->gameObject().SetActive(false);
  }
  if (hasAdsHole) {
    AdsHole* marker = SimplePool::Spawn<AdsHole>(PoolType::AdsHole);
    adsHole = marker;
    marker->TF().SetPosition(at + rt::Vec3(kAdsMarkerOffset, kAdsMarkerOffset, 0));
    marker->OnInit(*this);
    level.adsHoles.push_back(marker);
  }
}

void Hole::InitSkin() {
  if (LevelManager::Exists() && LevelManager::Ins().currentLevel)
    UpdateHoleSkin(LevelManager::Ins().currentLevel->currentBackMaterial);
}

void Hole::UpdateHoleSkin(const rt::MaterialPtr& material) {
  if (holeRend) holeRend->material = material;
}

}  // namespace boltfall
