// One per scene: the fade that covers every scene change, the scene change itself, the full-screen
// input blocker, and the way to the scene's screen (game screen or loading screen).
#pragma once
#include <spdlog/spdlog.h>

#include "game/game_state.h"
#include "game/play_screen.h"
#include "runtime/anim/tween.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/ui/ui_canvas_group.h"
#include "services/scene_singleton.h"

namespace boltfall {

class FormGame;
class FormLoading;

class UIManager : public SceneSingleton<UIManager>, public ScreenDesk {
 public:
  // Scene data.
  rt::Ref<rt::GameObject> objBlockInput;  // full-screen layer above everything; swallows touches
  rt::Ref<rt::CanvasGroup> fadePanel;     // full-screen cover; its alpha is the fade
  float timeFadeOut = 0.35f;              // seconds to opaque before a scene change
  float timeFadeIn = 0.35f;               // seconds to clear when a scene starts
  rt::Ref<FormGame> formGame;             // the game screen (Game scene)
  rt::Ref<FormLoading> formLoading;       // the loading screen (Loading scene)

  // Registers the scene's screen desk with the game context.
  void Awake() override;
  // Fades the scene in.
  void Start() override;

  // Cancels every tween and delayed call (their completions never run), swaps the medium
  // rectangle ad for the banner, fades to opaque and then loads the scene. A second call during
  // the fade replaces the first.
  void ChangeScene(Scene newScene);

  // Raising is not counted: one UnblockInput lowers the blocker after any number of BlockInput.
  void BlockInput() override;
  void UnblockInput() override;

  PlayScreen* PlayScreenOfScene() override;
  void ReloadGameScene() override { ChangeScene(Scene::Game); }

 private:
  void ShowFade(float alpha);
};

}  // namespace boltfall
