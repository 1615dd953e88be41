/*
 * Fills the loading bar with a single eased tween whose completion opens the game scene; the
 * callback tests the fill reference, so a missing bar does not stop the scene change.
 */
#include "screens/form_loading.h"

#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "screens/ui_manager.h"

namespace boltfall {

void FormLoading::Start() {
  rt::Ref<rt::Transform> fill = fillImage;
  engine()
      .system<rt::TweenManager>()
      .Value(0, 1, loadDuration,
             [fill](float v) {
               if (fill) fill->SetLocalScale({v, 1, 1});
             })
      .SetEase(loadingCurve)
      .SetTarget(gameObject())
      .OnComplete([] { UIManager::Ins().ChangeScene(Scene::Game); });
}

}  // namespace boltfall
