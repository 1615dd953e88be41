#include "puzzle/board_outlook.h"

#include <stdexcept>
#include <spdlog/spdlog.h>

#include "game/game_context.h"
#include "puzzle/hole.h"
#include "puzzle/iron.h"
#include "puzzle/key.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "puzzle/rules_model.h"

namespace boltfall {

BoardAnswer SearchBoard(BoardReading board, const puzzle::SolveLimits& limits) {
  BoardAnswer answer;
  try {
    const puzzle::RulesModel model(board.level, board.links, board.held);
    puzzle::BoardVerdict verdict = puzzle::JudgeBoard(model, model.Initial(), limits);
    answer.winnable = verdict.winnable;
    answer.lost = verdict.lost;
    answer.moves = std::move(verdict.moves);
  } catch (const std::invalid_argument& e) {
    spdlog::info("board outlook: the rules model cannot hold this board ({})", e.what());
  }
  answer.board = std::move(board);
  return answer;
}

std::vector<int> BoardSignature(const Level& level) {
  std::vector<int> out;
  out.reserve(level.holes.size() + level.irons.size() + level.keys.size());
  for (const rt::Ref<Hole>& hole : level.holes)
    out.push_back(hole ? hole->StateBits() : 0);
  for (const rt::Ref<Iron>& iron : level.irons) {
    int held = 0;
    if (iron)
      for (size_t k = 0; k < iron->screws_holes.size(); ++k) held |= int(iron->screws_holes[k].hasScrew) << k;
    out.push_back(held);
  }
  for (const rt::Ref<Key>& key : level.keys) out.push_back(key ? 1 + key->isUnlock : 0);
  return out;
}

bool BoardOutlook::NoWayOutFor(const Level& level) const {
  return NoWayOut() && level_.get() == &level && (level.CurrentBoardMark() == mark_ || BoardSignature(level) == signature_);
}

void BoardOutlook::Drop() {
  if (search_.valid()) {
    cancel_->store(true);
    search_.Drop();
  }
  answer_.reset();
  start_.clear();
  signature_.clear();
  mark_.reset();
  searchSignature_.clear();
  still_ = 0;
}

void BoardOutlook::Start(BoardReading board) {
  const bool inFrame = engine().workInFrame();
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  puzzle::SolveLimits limits;
  limits.maxStates = maxStates;
  // A clock would make the answer depend on the machine.
  limits.maxSeconds = inFrame ? 0 : maxSeconds;
  limits.cancel = cancel_.get();
  searchSignature_ = signature_;
  // The flag travels with the task so it outlives a search dropped by a later board.
  search_ = rt::FrameTask<BoardAnswer>(inFrame, [board = std::move(board), limits, cancel = cancel_]() mutable {
    return SearchBoard(std::move(board), limits);
  });
}

void BoardOutlook::TakeAnswer() {
  BoardAnswer answer = search_.Take();
  if (searchSignature_ == signature_) answer_ = std::move(answer);
}

void BoardOutlook::Update() {
  Level* level = LevelManager::Played();
  // A level ends lost (the game state) or won (every plate counted).
  if (game::CurrentGameState() != GameState::GAMEPLAY || (level && LevelManager::Ins().ironLeft <= 0)) level = nullptr;
  // Turned off, it keeps no answer either: the defeat test reads it.
  if (level != level_.get() || !enabled) {
    Drop();
    level_ = level;
  }
  if (!level || !enabled) return;

  // The signature is built again only when the board's mark moved since.
  if (const Level::BoardMark mark = level->CurrentBoardMark(); mark != mark_) {
    mark_ = mark;
    std::vector<int> signature = BoardSignature(*level);
    if (start_.empty()) start_ = signature;
    if (signature != signature_) {
      signature_ = std::move(signature);
      answer_.reset();
      still_ = 0;
    }
  }
  if (search_.valid()) {
    if (searchSignature_ != signature_) cancel_->store(true);
    if (!search_.Done()) return;
    TakeAnswer();
  }
  if (searchSignature_ == signature_) return;  // searched, answered or over budget
  std::optional<BoardReading> reading = ReadBoard(*level, engine().camera());
  if (!reading) {
    still_ = 0;
    return;
  }
  if (++still_ < stillFrames) return;
  Start(std::move(*reading));
  if (search_.Done()) TakeAnswer();  // in frame: searched now
}

}  // namespace boltfall
