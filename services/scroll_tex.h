// Scrolls the texture of an image continuously (moving stripes, drifting backgrounds).
#pragma once
#include "runtime/component.h"
#include "runtime/math.h"
#include "runtime/ref.h"
#include "runtime/ui_image.h"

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
