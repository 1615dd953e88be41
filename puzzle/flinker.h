// A flashing highlight: two sprites shown only while the component is enabled, pulsing back and
// forth towards a colour. Boosters flash screws and the board; the tutorial flashes in its own
// colour.
#pragma once
#include "runtime/anim/ease.h"
#include "runtime/anim/tween.h"
#include "runtime/core/component.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/render/sprite_renderer.h"

namespace boltfall {

class Flinker : public rt::Component {
 public:
  // Scene data.
  rt::Ref<rt::SpriteRenderer> spr1, spr2;
  rt::Color originalColor = rt::Color::White().WithAlpha(0);
  rt::Color targetColor = rt::Color::Rgb(0xFFE066);
  rt::Color tutColor = rt::Color::Rgb(0x7CFF8A);
  bool isTut = false;
  float changeTime = 0.4f;  // seconds of one pulse half-cycle
  rt::Ease easeType = rt::Ease::InOutSine;
  rt::Tween colorTween1, colorTween2;

  void OnEnable() override;
  // Ends both pulses, restores the original colour and hides the sprites.
  void DisableFlinker();
};

}  // namespace boltfall
