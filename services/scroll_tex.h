// Scrolls the texture of an image continuously (moving stripes, drifting backgrounds).
#pragma once
#include "runtime/core/component.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/ui/ui_image.h"

namespace boltfall {

class ScrollTex : public rt::Component {
 public:
  rt::Ref<rt::Image> img;  // scene data
  rt::Vec2 speed;          // scene data: texture offset per second (texture repeats)

  // Gives the image its own material, so scrolling leaves images that shared it alone.
  void Start() override;
  void Update() override;
};

}  // namespace boltfall
