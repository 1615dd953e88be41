/*
 * Covers and uncovers a scene with one fade panel. Start tweens the panel from opaque to clear and
 * then switches it off; ChangeScene switches it on, tweens it to opaque and only then asks for the
 * next scene. Awake makes the manager reachable from the game context.
 */
#include "screens/ui_manager.h"

#include "game/game_context.h"
#include "screens/form_game.h"

#include "ads/ads_manager.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"

namespace boltfall {

void UIManager::ShowFade(float alpha) {
  if (!fadePanel) return;
  fadePanel->alpha = alpha;
  fadePanel->gameObject().SetActive(true);
}

void UIManager::Awake() {
  SceneSingleton<UIManager>::Awake();
  // The manager is looked up on every call rather than captured, so the desk reads as null while
  // no manager exists.
  game::SetScreenDesk([]() -> ScreenDesk* { return UIManager::Exists() ? &UIManager::Ins() : nullptr; });
}

PlayScreen* UIManager::PlayScreenOfScene() { return formGame.get(); }

void UIManager::Start() {
  if (!fadePanel) return;
  ShowFade(1);
  rt::Ref<rt::CanvasGroup> panel = fadePanel;
  engine()
      .system<rt::TweenManager>()
      .Value(1, 0, timeFadeIn, [panel](float a) {
        if (panel) panel->alpha = a;
      })
      .SetTarget(gameObject())
      .OnComplete([panel] {
        if (panel) panel->gameObject().SetActive(false);
      });
}

void UIManager::ChangeScene(Scene newScene) {
  // This must come before the new tween is made, which it would otherwise cancel too. A fade-in
  // left running would fight over alpha and switch the cover off when it completed.
  engine().system<rt::TweenManager>().KillAll();
  if (AdsManager* ads = AdsManager::Ins.get()) {
    ads->HideMREC();
    ads->ShowBanner();
  }
  ShowFade(0);
  rt::Ref<rt::CanvasGroup> panel = fadePanel;
  rt::Engine* eng = &engine();
  const char* name = SceneName(newScene);
  engine()
      .system<rt::TweenManager>()
      .Value(0, 1, timeFadeOut, [panel](float a) {
        if (panel) panel->alpha = a;
      })
      .SetTarget(gameObject())
      .OnComplete([eng, name] { eng->scenes().LoadSceneAsync(name); });
}

void UIManager::BlockInput() {
  spdlog::info("Block");
  if (objBlockInput) objBlockInput->SetActive(true);
}

void UIManager::UnblockInput() {
  spdlog::info("Unblock");
  if (objBlockInput) objBlockInput->SetActive(false);
}

}  // namespace boltfall
