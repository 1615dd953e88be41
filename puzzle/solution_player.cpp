#include "puzzle/solution_player.h"

#include <algorithm>
#include <cmath>

#include "puzzle/hole.h"
#include "puzzle/iron.h"
#include "puzzle/key.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "puzzle/rescue_key.h"
#include "runtime/core/checked_at.h"
#include "runtime/ui/ui_event_system.h"

namespace boltfall {

namespace {

constexpr float kSettledDegreesPerSecond = 6.f;
constexpr float kSettledMetresPerSecond = 0.05f;
// Metres below the view a falling plate's centre must be to count as gone.
constexpr float kFallenMargin = 2.f;
// Metres a hanging plate's centre must lie below its screw to count as resting.
constexpr float kBelowScrew = 0.1f;

}  // namespace

bool PlatesSettled(const Level& level) {
  for (const rt::Ref<Iron>& ref : level.irons) {
    const Iron* iron = ref.get();
    if (!iron || !iron->rb || !iron->hinge || !iron->hinge->enabled()) continue;
    if (iron->rb->bodyType() != rt::RigidbodyType2D::Dynamic) continue;
    if (std::abs(iron->rb->angularVelocity()) > kSettledDegreesPerSecond ||
        iron->rb->velocity().Length() > kSettledMetresPerSecond)
      return false;
    // Slow at the top of a topple is not at rest: a hanging plate rests below its screw.
    const rt::Vec2 pivot = iron->transform().TransformPoint(iron->hinge->anchor());
    if (iron->WorldCentreOfMass().y > pivot.y - kBelowScrew) return false;
  }
  return true;
}

bool BoardAtRest(const Level& level, const rt::Camera& camera) {
  if (!PlatesSettled(level)) return false;
  const float below = camera.position.y - camera.orthographicSize - kFallenMargin;
  for (const rt::Ref<Iron>& iron : level.irons)
    if (iron && iron->gameObject().activeInHierarchy() && !iron->hinge && iron->transform().position().y > below)
      return false;
  for (const rt::Ref<Key>& key : level.keys)
    if (key && key->isUnlock) return false;
  for (const rt::Ref<RescueKey>& key : level.rescueKeys)
    if (key && key->isMoving()) return false;
  return true;
}

std::optional<rt::Vec2> SolutionPlayer::NextTap(rt::Engine& engine) {
  if (wait_ > 0) {
    --wait_;
    return std::nullopt;
  }
  if (finished() || !LevelManager::Exists()) return std::nullopt;
  const Level* level = LevelManager::Ins().currentLevel.get();
  if (!level) return std::nullopt;
  const puzzle::MoveData& move = moves_[next_];
  if (placed_) {
    placed_ = false;
    const rt::Ref<Hole>& target = rt::CheckedAt(level->holes, move.to, "holes");
    if (target && target->hasScrew) {
      ++next_;
      // Lift to lift: this frame, the wait, the lift, its frames and the move tap's.
      wait_ = std::max(0, paceFrames_ - kLiftFrames - 3);
    } else {
      ++retries_;
      wait_ = kRetryFrames;
    }
    return std::nullopt;
  }
  if (paceFrames_ == 0) {
    still_ = BoardAtRest(*level, engine.camera()) ? still_ + 1 : 0;
    if (still_ < kStillFrames) return std::nullopt;
  }
  const rt::Ref<Hole>& hole = rt::CheckedAt(level->holes, lifted_ ? move.to : move.from, "holes");
  if (!hole) return std::nullopt;
  const rt::Vec2 screen = engine.camera().WorldToScreenPoint(hole->transform().position());
  // Like a player, wait while the screen takes taps there (a fade, a popup).
  if (engine.system<rt::UiEventSystem>().Raycast(screen)) return std::nullopt;
  if (!lifted_) {
    lifted_ = true;
    wait_ = kLiftFrames;
  } else if (paceFrames_ > 0) {
    lifted_ = false;
    placed_ = true;
  } else {
    lifted_ = false;
    ++next_;
    wait_ = kMoveFrames;
    still_ = 0;
  }
  return screen;
}

}  // namespace boltfall
