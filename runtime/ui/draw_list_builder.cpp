/*
 * Rebuilds the draw list from the scene, world renderers first and canvas layers after them, so
 * the interface covers the world. Everything passes through one MeshWriter, which lets
 * neighbouring meshes of different objects merge.
 */
#include "runtime/ui/draw_list_builder.h"

#include "runtime/core/engine.h"
#include "runtime/render/render_registry.h"
#include "runtime/render/renderer.h"
#include "runtime/ui/canvas_registry.h"
#include "runtime/ui/ui_canvas.h"
#include "runtime/ui/ui_graphic.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_walk.h"

namespace rt {

namespace {

// World y points up and screen y down, hence the negative scale. The camera position maps to the
// screen centre: at 100 pixels per unit, width 800 and camera x 2, world x 2 gives 200 + 200 =
// 400.
Affine2 WorldToScreen(const Camera& cam) {
  float ppu = cam.PixelsPerUnit();
  return {ppu, 0, 0, -ppu, cam.pixelWidth * 0.5f - cam.position.x * ppu, cam.pixelHeight * 0.5f + cam.position.y * ppu};
}

void DrawCanvas(Canvas& canvas, MeshWriter& out) {
  std::vector<UiDrawContext::StencilMark> marks;
  WalkCanvas(canvas, [&](const UiNode& node) {
    for (Graphic* g : node.object->GetComponents<Graphic>()) {
      if (!g->isActiveAndEnabled()) continue;
      Color multiply{node.tint.r, node.tint.g, node.tint.b, node.tint.a * node.alpha};
      if (g->material && g->material->stencilWrite) {
        auto* img = dynamic_cast<Image*>(g);
        // Recorded before the alpha test below, so a fully transparent graphic still leaves its
        // mark for those after it.
        marks.push_back({g->material->stencilRef, node.toScreen, img ? img->DrawRect() : node.localRect,
                         img ? img->sprite : nullptr});
      }
      if (multiply.a <= 0) continue;
      out.clip = node.clip;
      UiDrawContext ctx{out, node.toScreen, node.localRect, multiply, marks};
      g->DrawUi(ctx);
    }
  });
  // The writer is shared, so this canvas's last clip must not linger.
  out.clip = {};
}

}  // namespace

void BuildDrawList(Engine& engine, DrawList& list) {
  list.Clear();
  const Camera& cam = engine.camera();
  list.clearColor = cam.backgroundColor;
  MeshWriter out(list);
  RenderContext ctx{out, cam, WorldToScreen(cam)};
  for (Renderer* r : engine.system<RenderRegistry>().SortedRenderers()) r->Draw(ctx);
  for (Canvas* c : engine.system<rt::CanvasRegistry>().SortedCanvases()) DrawCanvas(*c, out);
}

}  // namespace rt
