// Plays a level's recorded solution as a player would: taps the screw of each move's first hole,
// then its second hole, and waits for the plates to settle before the next move.
#pragma once
#include <optional>
#include <vector>

#include "puzzle/level_data.h"
#include "runtime/core/engine.h"

namespace boltfall {

class Level;

// True when no plate hanging on a screw is still swinging (falling plates do not count).
bool PlatesSettled(const Level& level);
// True when the board waits for the player: plates settled, falling ones out of view, no key
// in flight.
bool BoardAtRest(const Level& level, const rt::Camera& camera);

class SolutionPlayer {
 public:
  // Frames between the lift and the move tap, and the least wait after a move, 1/60 s each.
  static constexpr int kLiftFrames = 3;
  static constexpr int kMoveFrames = 30;
  // Frames in a row the plates must be still: a swing is slow at its turning points too.
  static constexpr int kStillFrames = 8;

  explicit SolutionPlayer(std::vector<puzzle::MoveData> moves) : moves_(std::move(moves)) {}

  // The screen point to tap on this frame, if any; call once before each frame.
  std::optional<rt::Vec2> NextTap(rt::Engine& engine);
  bool finished() const { return next_ >= moves_.size(); }

 private:
  std::vector<puzzle::MoveData> moves_;
  size_t next_ = 0;
  bool lifted_ = false;
  int wait_ = 0;
  int still_ = 0;
};

}  // namespace boltfall
