// Base of world-space renderers (sprites, particles, world text). A renderer registers with its
// engine's RenderRegistry while enabled and is drawn through the main camera, ordered by
// sortingOrder and then by creation order.
#pragma once
#include "runtime/core/component.h"
#include "runtime/render/material.h"
#include "runtime/render/render_mesh.h"

namespace rt {

class Camera;

// What a renderer draws with: the output and the world-to-screen mapping of the camera.
struct RenderContext {
  MeshWriter& out;
  const Camera& camera;
  Affine2 worldToScreen;
};

class Renderer : public Component {
 public:
  int sortingOrder = 0;  // higher draws later (on top)
  MaterialPtr material;  // optional; its tint multiplies the renderer's colour

  // Appends this renderer's triangles or text.
  virtual void Draw(RenderContext& context) = 0;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rt
