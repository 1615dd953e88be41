/*
 * Starts the level and then turns taps into moves through two states: idle, where a tap lifts a
 * screw, and lifted, where a tap moves, switches or returns it. Holes have Screw objects of their
 * own, so a move hides the lifted screw and shows the one belonging to the target hole. A hole's
 * hasScrew, its collider's trigger flag and the plates' link flags describe the same fact and have
 * to change together.
 */
#include "puzzle/game_play.h"

#include "analytics/analytics_manager.h"
#include "catalogue/game_config.h"
#include "game/game_context.h"
#include "puzzle/ads_hole.h"
#include "puzzle/cache.h"
#include "puzzle/hole.h"
#include "puzzle/hole_cover.h"
#include "puzzle/iron.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "puzzle/screw.h"
#include "runtime/core/engine.h"
#include "runtime/io/prefs.h"
#include "runtime/physics/physics_world.h"
#include "runtime/ui/ui_event_system.h"
#include "save/data_manager.h"
#include "save/player_record.h"
#include "services/simple_pool.h"

namespace boltfall {

namespace {

constexpr const char* kFirstInGameKey = "FirstInGame";

}  // namespace

void GamePlay::Start() {
  rt::PreferenceStore* prefs = engine().services().prefs.get();
  if (DataManager::Exists() && prefs && !prefs->HasKey(kFirstInGameKey)) {
    if (game::Analytics()) game::Analytics()->checkpoint_pre_level();
    // Set even when no analytics manager was there to take the checkpoint, so it is tried once per
    // preference store.
    prefs->SetString(kFirstInGameKey, "done");
  }
  if (!LevelManager::Exists()) return;
  LevelManager& manager = LevelManager::Ins();
  const PlayerRecord& record = game::Record();
  // The order is the priority: a forced level beats the record's flags, and a challenge beats
  // super-hard when both are set.
  if (manager.forcedLevel) manager.LoadForcedLevel();
  else if (record.isChallenge) manager.LoadLevelChallenge();
  else if (record.isSuperHard) manager.LoadLevelSuperHard();
  else if (GameConfig::Exists() && GameConfig::Ins().isMkt && record.isCheatHard) manager.LoadLevelHard();
  else manager.LoadLevel();
}

bool GamePlay::TapThisFrame(rt::Vec2& world) const {
  const rt::Input& input = engine().input();
  if (!input.GetMouseButtonDown(0) || engine().system<rt::UiEventSystem>().IsPointerOverUI()) return false;
  // The output is written just before returning true; on false the caller's value is untouched.
  world = engine().camera().ScreenToWorldPoint(input.mousePosition()).xy();
  return true;
}

void GamePlay::Update() {
  // The booster handlers run on frames without a tap too, because a pick may be confirmed later
  // through isComfirm. With both flags set, the screw remover goes first.
  if (isDeleteScrew) {
    DeleteScrewHandling();
    return;
  }
  if (isDrillHole) {
    DrillHoleHandling();
    return;
  }
  rt::Vec2 tap;
  if (blockPlay || !TapThisFrame(tap)) return;
  // isClick tells whether a screw is up. currentScrew alone does not, as it still points to the
  // moved screw after a move.
  if (!isClick) HandleIdle(tap);
  else if (currentScrew) HandleLifted(tap);
}

void GamePlay::PlayTapEffect(rt::Vec2 tap) {
  if (!vfx) return;
  vfx->transform().SetPosition({tap.x, tap.y, 0});
  vfx->transform().SetRotation(0);
  vfx->Play();
}

void GamePlay::HandleIdle(rt::Vec2 tap) {
  PlayTapEffect(tap);
  rt::PhysicsWorld& physics = engine().system<rt::PhysicsWorld>();
  rt::Collider2D* s = physics.OverlapPoint(tap, screwLayerMask);
  rt::Collider2D* l = physics.OverlapPoint(tap, lockLayerMask);
  rt::Collider2D* h = physics.OverlapPoint(tap, holeLayerMask);
  // A lock at the tapped point keeps the screw down; the tap then goes on to the hole check.
  if (s && !l) {
    isClick = true;
    if (Screw* screw = Cache::GetScrew(*s)) {
      screw->PullUpSlowly();
      currentScrew = screw;
    }
    return;
  }
  if (h) {
    Hole* hole = Cache::GetHole(*h);
    if (hole && hole->hasAdsHole && !game::IsPauseGame()) OfferAdsHole(*hole, false);
  }
}

void GamePlay::HandleLifted(rt::Vec2 tap) {
  // Cleared up front; in this method just the switch to another screw sets it again.
  isClick = false;
  PlayTapEffect(tap);
  rt::PhysicsWorld& physics = engine().system<rt::PhysicsWorld>();
  rt::Collider2D* h = physics.OverlapPoint(tap, holeLayerMask);
  rt::Collider2D* l = physics.OverlapPoint(tap, lockLayerMask);
  // A lock over the hole makes the tap count as a miss, so the screw goes back.
  Hole* hole = h && !l ? Cache::GetHole(*h) : nullptr;
  if (hole && hole->hasAdsHole) {
    if (!game::IsPauseGame()) OfferAdsHole(*hole, true);
    return;
  }
  // Tapping the lifted screw's own hole skips this block and puts the screw back.
  if (hole && hole->screw.get() != currentScrew.get()) {
    const HoleCover cover = CoverAt(physics, hole->transform().position().xy(), ironLayerMask, ironHoleLayerMask);
    if (hole->hasScrew) {
      isClick = true;
      currentScrew->PullDownSlowly();
      hole->screw->PullUpSlowly();
      currentScrew = hole->screw;
      return;
    }
    if (cover.plates.empty()) {
      ChangeScrew(*hole);
      return;
    }
    if (cover.ScrewMayEnter()) {
      ChangeScrew(*hole);
      // ChangeScrew clears currentScrew when the game is paused. Otherwise it now names the target
      // hole's screw, so the links marked below are those at the new place.
      if (!currentScrew) return;  // the move was refused
      std::vector<rt::Ref<Iron>> covering;
      for (rt::Collider2D* c : cover.plates) covering.emplace_back(Cache::GetIron(*c));
      for (const rt::Ref<Iron>& iron : covering)
        if (iron)
          if (Screw_Hole* link = iron->GetScrew_Hole(currentScrew.get())) link->hasScrew = true;
      return;
    }
  }
  ResetScrew();
}

void GamePlay::ChangeScrew(Hole& hole) {
  if (game::IsPauseGame()) {
    ResetScrew();
    return;
  }
  Screw* lifted = currentScrew.get();
  if (!lifted || !hole.screw) return;
  isFirstChange = true;
  // Must run before currentScrew is replaced below, as it clears the plate links of whichever
  // screw that names.
  RemoveScrewFromIron();
  lifted->PullDown();
  if (Hole* from = lifted->hole.get()) {
    from->hasScrew = false;
    // An empty hole's collider is a trigger and blocks nothing; the target's is made solid below
    // as its screw goes in.
    if (from->collider) from->collider->SetTrigger(true);
  }
  lifted->gameObject().SetActive(false);

  if (hole.collider) hole.collider->SetTrigger(false);
  hole.hasScrew = true;
  Screw* target = hole.screw.get();
  currentScrew = target;
  target->gameObject().SetActive(true);
  target->PullUp();
  target->PullDownSlowly();
  // Counts completed moves: refused moves and switches between screws do not get here.
  if (LevelManager::Exists()) ++LevelManager::Ins().timeHit;
  game::Sound(SOUND_TYPE::SCREW_REMOVE);
  game::Vibrate();
}

void GamePlay::ResetScrew() {
  if (currentScrew) {
    currentScrew->PullDownSlowly();
    currentScrew = nullptr;
  }
  isClick = false;
  if (!game::IsPauseGame()) game::Sound(SOUND_TYPE::SCREW_INSERT);
}

void GamePlay::RemoveScrewFromIron() {
  if (currentScrew) RemoveScrewFromIron(*currentScrew);
}

void GamePlay::RemoveScrewFromIron(Screw& screw) {
  Level* level = LevelManager::Played();
  if (!level) return;
  // Goes through all the plates, since one screw may pass through several; those without a link to
  // it are skipped.
  for (const rt::Ref<Iron>& iron : level->irons)
    if (iron)
      if (Screw_Hole* link = iron->GetScrew_Hole(&screw)) link->hasScrew = false;
}

void GamePlay::OfferAdsHole(Hole& hole, bool lifted) {
  game::BlockInput();
  if (PlayScreen* form = game::Screen()) form->PauseGame();
  const char* placement = game::Record().isSuperHard ? "ingame_hole_super_hard" : "ingame_hole";
  // The ad ends some time later, when the hole or this component may be gone, so the callback
  // holds Refs and tests them.
  rt::Ref<Hole> target = &hole;
  rt::Ref<GamePlay> self = this;
  // Undoes the input block and the pause. It serves as the failure action and as the last step of
  // the reward, so either outcome gives control back.
  auto resume = [] {
    game::UnblockInput();
    if (PlayScreen* form = game::Screen()) form->ResumeGame();
  };
  game::ShowRewarded(
      placement,
      [target, self, lifted, resume] {
        if (target) {
          target->hasAdsHole = false;
          if (target->adsHole) SimplePool::Despawn(target->adsHole.get());
          target->adsHole = nullptr;
        }
        // The lifted screw returns to its old hole; the freed hole stays empty until the player
        // moves a screw there.
        if (lifted && self) self->ResetScrew();
        game::ChangeGameState(GameState::GAMEPLAY);
        // The freed hole can open new moves, so an earlier defeat check no longer counts.
        if (Level* level = LevelManager::Played()) level->isDefeatChecked = false;
        if (LevelManager::Exists()) LevelManager::Ins().ResetCountTween();
        resume();
      },
      resume);
}

}  // namespace boltfall
