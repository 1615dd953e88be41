// An image drawn everywhere except where a stencil mask is: a hole that shows what lies behind
// (the spotlight of a tutorial, the window of a frame).
#pragma once
#include "runtime/render/material.h"
#include "runtime/ui/ui_image.h"

namespace boltfall {

class CutOut : public rt::Image {
 public:
  // The material this image draws with: a copy of its own (or the default) that compares the
  // stencil "not equal". The copy is refreshed from the source on every call, so changes to the
  // source show at once.
  rt::MaterialPtr GetModifiedMaterial();
  void DrawUi(rt::UiDrawContext& context) override;

 private:
  rt::MaterialPtr rendered_;
};

}  // namespace boltfall
