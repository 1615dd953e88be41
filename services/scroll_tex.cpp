/*
 * Moves an image's texture offset by speed times frame time, on a material of its own.
 */
#include "services/scroll_tex.h"

#include "runtime/core/engine.h"
#include "runtime/render/material.h"

namespace boltfall {

void ScrollTex::Start() {
  if (!img) return;
  // Without the copy, Update would shift every image sharing this material.
  img->material = img->material ? img->material->Clone() : std::make_shared<rt::Material>("Scroll");
}

void ScrollTex::Update() {
  if (!img || !img->material) return;
  img->material->mainTextureOffset += speed * engine().time().deltaTime;
}

}  // namespace boltfall
