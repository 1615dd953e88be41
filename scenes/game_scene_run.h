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
  std::vector<BoardTap> taps;               // or press these
  int settleFrames = 90;                    // frames run on after the outcome so the board shows it
  std::function<void()> beforeFrame, afterFrame;  // around every frame (frame timing); may be empty
};

struct LevelRunResult {
  LevelOutcome outcome = LevelOutcome::None;
  int frames = 0;  // frames until the outcome (or all of them)
};

// Runs frames of 1/60 s on an engine whose Game scene is loading or loaded.
LevelRunResult RunLevel(rt::Engine& engine, const LevelRunOptions& options);

}  // namespace boltfall
