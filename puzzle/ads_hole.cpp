/*
 * Starts and stops an endless scale pulse on a hole's marker, leaving it at its rest size.
 */
#include "puzzle/ads_hole.h"

#include "puzzle/hole.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"

namespace boltfall {

void AdsHole::OnInit(Hole& owner) { hole = &owner; }

void AdsHole::EffectTween() {
  if (!thisTf) return;
  zoomTween = engine().system<rt::TweenManager>().Scale(*thisTf, kPulseScale, kPulseSeconds).SetLoops(-1, rt::LoopType::Yoyo);
}

void AdsHole::StopTween() {
  zoomTween.Complete();
  zoomTween.Kill();
  zoomTween = rt::Tween();
  // The scale is set last, once no tween is left to change it.
  if (thisTf) thisTf->SetLocalScale({kRestScale, kRestScale, kRestScale});
}

}  // namespace boltfall
