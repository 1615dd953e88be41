// The coin of the interstitial gift: it pops up in the middle of the screen, then shrinks while it
// flies to the coin counter. Inactive except while it flies.
#pragma once
#include <functional>

#include "runtime/core/component.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"
#include "runtime/ui/ui_rect_transform.h"

namespace boltfall {

class InterReward : public rt::Component {
 public:
  static constexpr float kPopScale = 1.5f;     // size at the top of the pop
  static constexpr float kPopSeconds = 0.6f;
  static constexpr float kFlySeconds = 0.8f;

  // Scene data: the icon's node, and the same node as a UI rectangle.
  rt::Ref<rt::Transform> rewardTf;
  rt::Ref<rt::RectTransform> rewardRectTf;

  // Flies to destination (a UI element); afterReward runs when it arrives, then the icon hides.
  void StartFlyReward(rt::RectTransform& destination, std::function<void()> afterReward);

 private:
  // Where destination's pivot lies in the icon's parent space, as a Transform offset.
  rt::Vec3 OffsetTowards(const rt::RectTransform& destination) const;
};

}  // namespace boltfall
