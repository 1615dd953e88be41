/*
 * Passes haptic requests to the host's haptics service and sends nothing when there is none.
 */
#include "game/vibration_manager.h"

#include <spdlog/spdlog.h>

#include "runtime/host/platform_services.h"
#include "save/data_manager.h"

namespace boltfall {

void VibrationManager::TriggerVibrate() {
  if (!DataManager::Ins().dataSaved.isVibrate) return;
  spdlog::info("Vibrate");
  if (auto& haptics = engine().services().haptics) haptics->MediumImpact();
}

void VibrationManager::ChangeMusicSetting() {
  // A reference, so the flip changes the saved data that TriggerVibrate reads.
  bool& on = DataManager::Ins().dataSaved.isVibrate;
  on = !on;
}

void VibrationManager::TriggerDefault() {
  if (auto& haptics = engine().services().haptics) haptics->DefaultVibration();
}

}  // namespace boltfall
