// Haptic feedback, obeying the player's vibration setting.
#pragma once
#include "services/scene_singleton.h"

namespace boltfall {

class VibrationManager : public SceneSingleton<VibrationManager> {
 public:
  // One medium-impact haptic when vibration is on (logs "Vibrate"); nothing otherwise.
  void TriggerVibrate();
  // The vibration toggle (named after the music toggle it sits beside): flips isVibrate.
  void ChangeMusicSetting();
  // The device's default vibration, whatever the setting.
  void TriggerDefault();
};

}  // namespace boltfall
