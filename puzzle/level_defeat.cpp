// The defeat test and the defeat check routine of a level.
#include <string>

#include "game/game_context.h"
#include "puzzle/board_layers.h"
#include "puzzle/board_outlook.h"
#include "puzzle/game_play.h"
#include "puzzle/hole.h"
#include "puzzle/hole_cover.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "runtime/physics/physics_world.h"
#include "save/player_record.h"

namespace boltfall {

namespace {

// The board outlook has searched the board as it stands: no way to win is left.
bool ProvenLost(const Level& level) { return BoardOutlook::Exists() && BoardOutlook::Ins().NoWayOutFor(level); }

}  // namespace

bool Level::CheckDefeatCondition() {
  if (game::Record().isSuperHard) return false;
  const bool play = GamePlay::Exists();
  const uint32_t ironMask = play ? GamePlay::Ins().ironLayerMask : LayerBit(kIronLayer);
  const uint32_t ironHoleMask = play ? GamePlay::Ins().ironHoleLayerMask : LayerBit(kIronHoleLayer);
  rt::PhysicsWorld& physics = engine().system<rt::PhysicsWorld>();
  holeCovers_.Refresh(physics, holes, ironMask, ironHoleMask);
  const std::vector<size_t>& free = FreeHoles();
  // Answers that still stand first: while plates swing, a hole away from them usually still
  // takes a screw, and then nothing is asked of the world.
  for (size_t i : free)
    if (holeCovers_.Known(i) && holeCovers_.ScrewMayEnter(physics, i)) return ProvenLost(*this);
  for (size_t i : free)
    if (holeCovers_.ScrewMayEnter(physics, i)) return ProvenLost(*this);
  return true;
}

const std::vector<size_t>& Level::FreeHoles() {
  const BoardMark mark = CurrentBoardMark();
  if (freeHolesMark_ == mark) return freeHoles_;
  freeHolesMark_ = mark;
  freeHoles_.clear();
  for (size_t i = 0; i < holes.size(); ++i)
    if (const Hole* hole = holes[i].get(); hole && !hole->hasScrew && !hole->hasLock && !hole->hasAdsHole) freeHoles_.push_back(i);
  return freeHoles_;
}

namespace {

// A booster already paid for must get its tap before the level can be lost: no check runs meanwhile.
bool BoosterTapPending() { return GamePlay::Exists() && GamePlay::Ins().BoosterTapPending(); }

}  // namespace

Level::BoardStamp Level::CurrentBoardStamp() {
  BoardStamp stamp;
  stamp.physicsRevision = engine().system<rt::PhysicsWorld>().Revision();
  stamp.superHard = game::Record().isSuperHard;
  // The outlook's answer comes frames after the board came to rest, for the same board.
  stamp.provenLost = ProvenLost(*this);
  const bool play = GamePlay::Exists();
  stamp.ironMask = play ? GamePlay::Ins().ironLayerMask : LayerBit(kIronLayer);
  stamp.ironHoleMask = play ? GamePlay::Ins().ironHoleLayerMask : LayerBit(kIronHoleLayer);
  stamp.board = CurrentBoardMark();
  return stamp;
}

void Level::Update() {
  if (game::CurrentGameState() != GameState::GAMEPLAY || isDefeatChecked || BoosterTapPending()) return;
  // Nothing changes the scene between the stamp and the test's queries: one sync serves them all.
  const rt::PhysicsWorld::QueryBatch batch(engine().system<rt::PhysicsWorld>());
  // A board unchanged since it was last found with a free hole, and not proven lost since, still
  // plays on.
  const BoardStamp stamp = CurrentBoardStamp();
  if (stamp == lastFreeBoard_) return;
  if (CheckDefeatCondition()) {
    lastFreeBoard_.reset();
    StartRoutine(CheckDefeatContinuously());
  } else {
    lastFreeBoard_ = stamp;
  }
}

rt::Routine Level::CheckDefeatContinuously() {
  rt::Ref<Level> self = this;
  const rt::Time& time = engine().time();
  // The check goes on while the board stays stuck, or whatever it shows while a popup holds play.
  // A booster armed meanwhile calls the check off.
  auto stillStuck = [&] { return (CheckDefeatCondition() || !game::CanLose()) && isDefeatChecked && !BoosterTapPending(); };

  isDefeatChecked = true;
  double deadline = time.time + kDefeatGraceSeconds;
  while (time.time < deadline) {
    if (!stillStuck()) {
      isDefeatChecked = false;
      co_return;
    }
    co_await rt::NextFrame();
  }

  if (LevelManager::Exists()) {
    LevelManager& manager = LevelManager::Ins();
    manager.StartAdsEffect();
    rt::Ref<rt::Text> text = manager.countText;
    if (text) {
      text->gameObject().SetActive(true);
      text->text = std::to_string(kDefeatCountdownSeconds);
    }
    manager.countTween = engine()
                             .system<rt::TweenManager>()
                             .ValueInt(kDefeatCountdownSeconds, 0, float(kDefeatCountdownSeconds),
                                       [text](int value) {
                                         if (text) text->text = std::to_string(value);
                                       })
                             .SetEase(rt::Ease::Linear)
                             .OnComplete([] {
                               if (!LevelManager::Exists()) return;
                               LevelManager& m = LevelManager::Ins();
                               if (m.currentLevel && m.currentLevel->isDefeatChecked && !BoosterTapPending())
                                 m.Defeat();
                             });
  }
  deadline = time.time + kDefeatCountdownSeconds;
  while (time.time < deadline) {
    if (!stillStuck()) {
      if (LevelManager::Exists()) LevelManager::Ins().ResetCountTween();
      isDefeatChecked = false;
      co_return;
    }
    co_await rt::NextFrame();
  }
}

}  // namespace boltfall
