/*
 * Animates the gift coin in two chained stages: it pops up in place, then shrinks and moves to the
 * target at the same time. The caller's callback runs when the move ends, just before the coin's
 * object is switched off.
 */
#include "screens/inter_reward.h"

#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"

namespace boltfall {

rt::Vec3 InterReward::OffsetTowards(const rt::RectTransform& destination) const {
  // UI nodes are placed by their rectangles, so the way there is worked out in screen pixels.
  rt::Vec2 screen = destination.LocalToScreen().Apply({0, 0});
  rt::Transform* parent = rewardRectTf->transform().parent();
  auto* parentRect = parent ? parent->gameObject().GetComponent<rt::RectTransform>() : nullptr;
  // Without a parent rectangle the offset is zero, so the coin shrinks where it is.
  if (!parentRect) return {};
  rt::Vec2 inParent = parentRect->LocalToScreen().Inverse().Apply(screen);
  // A target at (300, 500) in the parent with the pivot at (100, 100) gives an offset of (200,
  // 400).
  rt::Vec2 offset = inParent - rewardRectTf->PivotInParent();
  return {offset.x, offset.y, 0};
}

void InterReward::StartFlyReward(rt::RectTransform& destination, std::function<void()> afterReward) {
  if (!rewardTf || !rewardRectTf) {
    // With no icon to fly, the callback still runs, at once, so the caller's next step is not
    // lost.
    if (afterReward) afterReward();
    return;
  }
  gameObject().SetActive(true);
  // Clears the position and zero scale left by the previous flight.
  rewardRectTf->anchoredPosition = {0, 0};
  rewardTf->SetLocalPosition({0, 0, 0});
  rewardTf->SetLocalScale({0, 0, 0});
  rt::Ref<InterReward> self = this;
  rt::Ref<rt::RectTransform> target = &destination;
  engine()
      .system<rt::TweenManager>()
      .Scale(*rewardTf, kPopScale, kPopSeconds)
      .SetEase(rt::Ease::OutBack)
      .OnComplete([self, target, afterReward = std::move(afterReward)] {
        if (!self || !self->rewardTf) return;
        rt::Vec3 to = target ? self->OffsetTowards(*target) : rt::Vec3{};
        rt::TweenManager& tweens = self->engine().system<rt::TweenManager>();
        tweens.Scale(*self->rewardTf, 0.f, kFlySeconds).SetEase(rt::Ease::Linear);
        tweens.LocalMove(*self->rewardTf, to, kFlySeconds)
            .SetEase(rt::Ease::InOutBack)
            .OnComplete([self, afterReward] {
              if (afterReward) afterReward();
              if (self) self->gameObject().SetActive(false);
            });
      });
}

}  // namespace boltfall
