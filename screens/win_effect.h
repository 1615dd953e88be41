// A celebration played over the board when a level is won: confetti thrown up from the bottom
// corners, confetti raining from the top, or a burst of stars from the middle. The pieces are UI
// images under this object; it hides itself when the last piece is gone.
#pragma once
#include <vector>

#include "runtime/core/component.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/host/platform_services.h"
#include "runtime/ui/ui_image.h"

namespace boltfall {

class WinEffect : public rt::Component {
 public:
  enum class Kind { CornerCannons, Rain, StarBurst };

  // Scene data.
  Kind kind = Kind::CornerCannons;
  int pieces = 90;
  uint32_t seed = 7;

  void OnEnable() override;
  void Update() override;

 private:
  struct Piece {
    rt::Ref<rt::Image> image;
    rt::Vec2 position, velocity;  // reference pixels, per second
    float spin = 0;               // degrees per second
    float age = 0, lifetime = 1;  // seconds
  };
  void Throw(rt::Vec2 from, rt::Vec2 velocity, float lifetime);
  std::vector<Piece> pieces_;
  rt::RandomSource random_;
};

}  // namespace boltfall
