// A shipped level's recorded solution played through the real game, headless with real physics:
// at the waiting pace (each move once the board rests) or at a fixed pace whatever the plates do.
#pragma once
#include "puzzle/level_manager.h"

#include <string>

namespace boltfall {

struct GameReplay {
  LevelOutcome outcome = LevelOutcome::None;  // None: the frames ran out
  bool won = false;
  int frames = 0;
  int retries = 0;     // refused moves tried again
  int platesLeft = 0;  // when not won
};

// `paceFrames` 0 waits for the board; more plays a move that many frames after the last one.
GameReplay ReplayInGame(const std::string& levelsRoot, const std::string& catalogueFile, LevelChoice choice,
                        int paceFrames);

}  // namespace boltfall
