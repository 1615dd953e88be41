// The launch sequence and the game state. Lives for the whole run.
#pragma once
#include "game/game_state.h"
#include "save/record_bounds.h"
#include "services/scene_singleton.h"

namespace boltfall {

class GameManager : public SceneSingleton<GameManager> {
 public:
  static constexpr int kTargetFrameRate = 60;  // frames per second

  GameState state = GameState::GAMEPLAY;
  // Scene data: the level counts of the shipped lists (skin counts come from the catalogue).
  RecordBounds bounds;

  bool IsState(GameState gameState) const { return state == gameState; }
  void ChangeState(GameState gameState) { state = gameState; }

  // The launch sequence: frame rate, load the record, pad it to the catalogue, bring what it
  // indexes into the shipped lists (warning once; the stored text changes at the next save), apply the sound
  // settings, and never resume a super-hard level left by quitting. Runs before the Start of the
  // other loading-scene components (it is created first).
  void Start() override;

 private:
  void FitRecord();
};

}  // namespace boltfall
