/*
 * Steps an engine through a level in fixed frames of a sixtieth of a second, pressing the screen
 * from a recorded solution or a tap script. RunLevel stops at the first outcome or at the frame
 * limit, and VerdictOf turns the outcome into a word and a number.
 */
#include "scenes/game_scene_run.h"

#include <optional>

#include "puzzle/solution_player.h"

namespace boltfall {

namespace {

constexpr float kFrameSeconds = 1.f / 60;

// None also covers the time before a level manager exists, so RunLevel keeps stepping while the
// scene loads.
LevelOutcome Outcome() { return LevelManager::Exists() ? LevelManager::Ins().outcome : LevelOutcome::None; }

}  // namespace

LevelRunResult RunLevel(rt::Engine& engine, const LevelRunOptions& options) {
  std::optional<SolutionPlayer> player;
  if (options.solution) player.emplace(*options.solution, options.paceFrames);
  size_t nextTap = 0;
  bool released = true;
  LevelRunResult result;
  for (int frame = 0; frame < options.maxFrames; ++frame) {
    // A press is released one frame later, ahead of any new press, so the engine runs a frame with
    // the pointer down.
    if (!released) {
      engine.input().QueuePointerUp(engine.input().mousePosition());
      released = true;
    }
    std::optional<rt::Vec2> tap;
    if (player) tap = player->NextTap(engine);
    while (nextTap < options.taps.size() && options.taps[nextTap].frame <= frame) tap = options.taps[nextTap++].screen;
    if (tap) {
      engine.input().QueuePointerDown(*tap);
      released = false;
    }
    if (options.beforeFrame) options.beforeFrame();
    engine.Frame(kFrameSeconds);
    if (options.afterFrame) options.afterFrame();
    result.frames = frame + 1;
    if (Outcome() != LevelOutcome::None) break;
  }
  result.outcome = Outcome();
  if (player) result.retries = player->retries();
  for (int i = 0; i < options.settleFrames && result.outcome != LevelOutcome::None; ++i) {
    if (options.beforeFrame) options.beforeFrame();
    engine.Frame(kFrameSeconds);
    if (options.afterFrame) options.afterFrame();
  }
  return result;
}

LevelRunVerdict VerdictOf(LevelOutcome outcome) {
  switch (outcome) {
    case LevelOutcome::Won:
      return {"won", 0};
    case LevelOutcome::Lost:
      return {"lost", 1};
    case LevelOutcome::None:
      break;
  }
  return {"unfinished", 3};
}

}  // namespace boltfall
