// The first defeat of a level attempt: a heart drains over five seconds while the player may buy a
// revive with a rewarded ad (a free drill, a free screw removal, or 60 more seconds in a super-hard
// level); when it breaks only "try again" is left.
#pragma once
#include <functional>

#include "runtime/anim/tween.h"
#include "runtime/core/component.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/ui/ui_button.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_text.h"

namespace boltfall {

class PopupLose : public rt::Component {
 public:
  static constexpr float kHeartSeconds = 5;  // the revive offer's countdown

  // Scene data.
  rt::Ref<rt::GameObject> popupGO;
  rt::Ref<rt::Text> heartCount;
  rt::Ref<rt::Image> heartFill;
  rt::Ref<rt::GameObject> heartGO, brokenHeartGO;
  rt::Ref<rt::Button> drillBtn, screwBtn, challengeScrew, extraTimeBtn;

  rt::Tween runHeart;

  // Set-up, each time the popup is shown: the buttons of the mode, then the heart.
  void OnEnable() override;

  void ReviveDrill();
  void ReviveScrew();
  void ReviveTime();
  void TryAgain();
  void Close();

 private:
  void HeartStep(float value);
  void BreakHeart();
  // Blocks input, pauses the heart and asks for the ad; onReward after the blocker is lowered.
  void Revive(const char* placement, std::function<void()> onReward);
  void ArmBooster(bool drill);
};

}  // namespace boltfall
