/*
 * Sizes the camera from the screen's shape so that a fixed width fits. Start has to run before
 * SetupRescue, which scales the size Start stored.
 */
#include "puzzle/cam_control.h"

#include <algorithm>

#include "game/game_context.h"
#include "runtime/core/engine.h"
#include "save/player_record.h"

namespace boltfall {

namespace {

// The tall level that needs more room.
constexpr int kWideLevel = 22;
constexpr float kSuperHardCameraY = -0.25f;  // metres
constexpr float kRescueCameraY = 0.5f;       // metres

}  // namespace

void CamControl::Start() {
  if (!cam) return;
  const PlayerRecord& record = game::Record();
  // On a 1080 by 1920 screen this is 3 * 1920 / 1080 = 5.33: kept on a normal level, raised to 6
  // on a wide one.
  const float fit = kHalfWidth * float(engine().screenHeight()) / float(engine().screenWidth());
  float minimum = kMinSize;
  if (record.isSuperHard) {
    minimum = kMinSizeWide;
    cam->position = {0, kSuperHardCameraY, cam->position.z};
  } else if (record.level == kWideLevel) {
    minimum = kMinSizeWide;
  }
  cam->orthographicSize = std::clamp(fit, minimum, kMaxSize);
  camSize = cam->orthographicSize;
}

void CamControl::SetupRescue() {
  if (!cam) return;
  cam->position = {0, kRescueCameraY, cam->position.z};
  // Scales the stored size, so a second call does not widen the view again.
  cam->orthographicSize = std::clamp(camSize * kRescueZoom, kMinSizeWide, kMaxSize);
}

}  // namespace boltfall
