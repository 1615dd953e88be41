// Fits the main camera to the screen: 6 world units across, never less than a minimum height;
// rescue levels widen it to show the trapped character above the board.
#pragma once
#include "runtime/core/camera.h"
#include "runtime/core/component.h"

namespace boltfall {

class CamControl : public rt::Component {
 public:
  static constexpr float kHalfWidth = 3.f;  // world units: half the width the camera shows
  static constexpr float kMaxSize = 100.f;
  static constexpr float kMinSize = 5.f;
  static constexpr float kMinSizeWide = 6.f;  // super-hard levels and level 22
  static constexpr float kRescueZoom = 1.2f;

  rt::Camera* cam = nullptr;  // scene data: the engine's main camera
  float camSize = 0;

  void Start() override;
  void SetupRescue();
};

}  // namespace boltfall
