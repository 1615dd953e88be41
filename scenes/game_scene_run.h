// A level played headless to its end: the recorded solution or a tap script, frame by frame, until
// the level is won or lost or the frames run out.
#pragma once
#include <functional>
#include <vector>

#include "puzzle/level_data.h"
#include "puzzle/level_manager.h"
#include "runtime/core/engine.h"

namespace boltfall {

struct BoardTap {
  int frame = 0;
  rt::Vec2 screen;  // pixels, origin top-left
};

struct LevelRunOptions {
  int maxFrames = 60 * 180;                 // give up after this many frames (3 minutes)
  const std::vector<puzzle::MoveData>* solution = nullptr;  // play these moves
  int paceFrames = 0;  // 0: each move once the board rests; else moves this many frames apart
  std::vector<BoardTap> taps;               // or press these
  int settleFrames = 90;                    // frames run on after the outcome so the board shows it
  std::function<void()> beforeFrame, afterFrame;  // around every frame (frame timing); may be empty
};

struct LevelRunResult {
  LevelOutcome outcome = LevelOutcome::None;
  int frames = 0;  // frames until the outcome (or all of them)
  int retries = 0;  // refused moves of the solution tried again
};

// Runs frames of 1/60 s on an engine whose Game scene is loading or loaded.
LevelRunResult RunLevel(rt::Engine& engine, const LevelRunOptions& options);

// What a level run prints and returns for an outcome: "won" 0, "lost" 1, and "unfinished" 3
// when the frames ran out before the level was won or lost (2 is a bad command line).
struct LevelRunVerdict {
  const char* word;
  int exitStatus;
};
LevelRunVerdict VerdictOf(LevelOutcome outcome);

}  // namespace boltfall
