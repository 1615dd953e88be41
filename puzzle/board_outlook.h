// Whether the board in play can still be won, and how: once the board has settled after a change,
// it is read (board_reading.h) and the solver searches it on a worker thread; headless (frames
// faster than real time) the search runs to its end in the frame the board is read, bounded by
// boards only, so the answer comes on the same frame every run. One search runs at a time; a
// search over its budget gives up and answers nothing; a board that changes, a level that ends
// and a scene that closes drop the search and its answer.
#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "puzzle/board_reading.h"
#include "puzzle/board_verdict.h"
#include "puzzle/level.h"
#include "puzzle/solver.h"
#include "runtime/core/frame_task.h"
#include "runtime/core/ref.h"
#include "services/scene_singleton.h"

namespace boltfall {

// What a search found out about one board: neither winnable nor lost when it went over budget or
// the model could not hold the board.
struct BoardAnswer {
  BoardReading board;                   // the board searched
  bool winnable = false;                // a way to win was found
  bool lost = false;                    // every reachable board was searched: no way to win
  std::vector<puzzle::MoveData> moves;  // the shortest way found, when winnable
};

// Judges a board read in play (board_verdict.h). Runs on any thread.
BoardAnswer SearchBoard(BoardReading board, const puzzle::SolveLimits& limits);

class BoardOutlook : public SceneSingleton<BoardOutlook> {
 public:
  // Scene data: the budget of one search.
  size_t maxStates = puzzle::kOutlookStates;  // distinct boards
  double maxSeconds = 0.5;     // of search on the worker (none in frame)
  // Frames in a row the board must rest before it is read (a swing is slow at its turning points).
  int stillFrames = 8;
  // Off where nobody asks (a replay of a recorded solution): no board is read or searched.
  bool enabled = true;

  // The answer for the board as it stands now, or null: not read or searched yet.
  const BoardAnswer* Current() const { return answer_ ? &*answer_ : nullptr; }
  // The board as it stands can no longer be won.
  bool NoWayOut() const { return answer_ && answer_->lost; }
  // The same, checked against the level's board right now: a change this frame, before this
  // outlook has seen it, already drops the answer.
  bool NoWayOutFor(const Level& level) const;
  bool Searching() const { return search_.valid(); }
  // The board's signature as last built, and the level's board mark then: while the level's mark
  // stays, the signature stands for the board.
  const std::vector<int>& KeptSignature() const { return signature_; }
  const std::optional<Level::BoardMark>& KeptMark() const { return mark_; }
  // No screw has moved, no piece has been drilled, removed or unlocked since the level started.
  bool AtStart() const { return start_ == signature_; }

  void Update() override;
  void OnDestroy() override { Drop(); }

 private:
  void Drop();
  void Start(BoardReading board);
  void TakeAnswer();

  rt::Ref<Level> level_;
  std::vector<int> start_;            // the board as the level started
  std::vector<int> signature_;        // the board as it stands; the answer is for it
  std::optional<Level::BoardMark> mark_;  // the level's board mark when signature_ was built
  std::vector<int> searchSignature_;  // the board the running or last search was for
  std::optional<BoardAnswer> answer_;
  rt::FrameTask<BoardAnswer> search_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  int still_ = 0;
};

// The discrete state of a board (screws, locks, ads holes, links holding, keys on their way): two
// readings with the same signature differ only by settling.
std::vector<int> BoardSignature(const Level& level);

}  // namespace boltfall
