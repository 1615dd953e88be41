/*
 * Moves its transform down and up without end until the component is disabled.
 */
#include "puzzle/arrow.h"

#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"

namespace boltfall {

// From a height of 2.0 the arrow moves to 1.6 and back.
void Arrow::Start() {
  tweenMove = engine()
                  .system<rt::TweenManager>()
                  .MoveY(transform(), transform().position().y - kBobDepth, kBobSeconds)
                  .SetEase(rt::Ease::Linear)
                  .SetLoops(-1, rt::LoopType::Yoyo);
}

void Arrow::OnDisable() {
  tweenMove.SetLoops(0);
  tweenMove.Complete();
  tweenMove.Kill();
}

}  // namespace boltfall
