#include "puzzle/solution_player.h"

#include <cmath>

#include "puzzle/hole.h"
#include "puzzle/iron.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "puzzle/screw_skin.h"
#include "runtime/ui_event_system.h"

namespace boltfall {

namespace {

constexpr float kSettledDegreesPerSecond = 6.f;
constexpr float kSettledMetresPerSecond = 0.05f;

}  // namespace

bool PlatesSettled(const Level& level) {
  for (const rt::Ref<Iron>& ref : level.irons) {
    const Iron* iron = ref.get();
    if (!iron || !iron->rb || !iron->hinge || !iron->hinge->enabled()) continue;
    if (iron->rb->bodyType() != rt::RigidbodyType2D::Dynamic) continue;
    if (std::abs(iron->rb->angularVelocity()) > kSettledDegreesPerSecond ||
        iron->rb->velocity().Length() > kSettledMetresPerSecond)
      return false;
  }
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
  still_ = PlatesSettled(*level) ? still_ + 1 : 0;
  if (still_ < kStillFrames) return std::nullopt;
  const puzzle::MoveData& move = moves_[next_];
  const rt::Ref<Hole>& hole = SkinAt(level->holes, lifted_ ? move.to : move.from, "holes");
  if (!hole) return std::nullopt;
  const rt::Vec2 screen = engine.camera().WorldToScreenPoint(hole->transform().position());
  // Like a player, wait while the screen takes taps there (a fade, a popup).
  if (engine.ui().Raycast(screen)) return std::nullopt;
  if (!lifted_) {
    lifted_ = true;
    wait_ = kLiftFrames;
  } else {
    lifted_ = false;
    ++next_;
    wait_ = kMoveFrames;
    still_ = 0;
  }
  return screen;
}

}  // namespace boltfall
