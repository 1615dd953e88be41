/*
 * Enabling the component shows both sprites and starts their pulses; DisableFlinker ends them and
 * must be called for that.
 */
#include "puzzle/flinker.h"

#include "runtime/anim/render_tweens.h"

namespace boltfall {

namespace {

rt::Tween Pulse(rt::SpriteRenderer& sprite, rt::Color to, float seconds, rt::Ease ease) {
  return rt::TweenColor(sprite, to, seconds).SetLoops(-1, rt::LoopType::Yoyo).SetEase(ease);
}

void EndPulse(rt::Tween& tween, const rt::Ref<rt::SpriteRenderer>& sprite, rt::Color original) {
  // The endless loop is taken off first, since Complete needs a last cycle to finish.
  tween.SetLoops(0);
  tween.Complete();
  tween.Kill();
  if (!sprite) return;
  // Written after the tween has ended, so the resting colour stays.
  sprite->color = original;
  sprite->gameObject().SetActive(false);
}

}  // namespace

void Flinker::OnEnable() {
  if (colorTween1.IsActive() || colorTween2.IsActive()) DisableFlinker();
  // isTut is read here, so it must be set before the component is enabled.
  const rt::Color to = isTut ? tutColor : targetColor;
  if (spr1) {
    spr1->gameObject().SetActive(true);
    colorTween1 = Pulse(*spr1, to, changeTime, easeType);
  }
  if (spr2) {
    spr2->gameObject().SetActive(true);
    colorTween2 = Pulse(*spr2, to, changeTime, easeType);
  }
}

void Flinker::DisableFlinker() {
  EndPulse(colorTween1, spr1, originalColor);
  EndPulse(colorTween2, spr2, originalColor);
}

}  // namespace boltfall
