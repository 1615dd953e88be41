/*
 * Measures what is really shown and moves the camera to suit. FreeBandBetween finds the screen
 * strip left between the bars, DrawnBounds finds the world rectangle of the visible sprites, and
 * FitCamera takes both and centres the second in the first. The strip is in screen pixels with y
 * down and the bounds are in world units with y up, so the two meet only through the camera.
 */
#include "screens/board_frame.h"

#include <algorithm>
#include <limits>

#include "runtime/render/sprite_renderer.h"
#include "runtime/core/transform.h"
#include "runtime/ui/ui_graphic.h"
#include "runtime/ui/ui_layout.h"
#include "runtime/ui/ui_rect_transform.h"

namespace boltfall {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Screen extent in y of root's own rectangle (a bar keeps its room while its buttons hide) and
// of every shown graphic under it; untouched when nothing under root is shown.
void ScreenSpan(const rt::GameObject& root, rt::LayoutMemo& layout, float& minY, float& maxY, bool bar = true) {
  if (!root.activeInHierarchy()) return;
  const auto* graphic = root.GetComponent<rt::Graphic>();
  const auto* rect = root.GetComponent<rt::RectTransform>();
  // The flag is true just for the outermost call, whose rectangle counts even with no graphic.
  // Everything below must have an enabled graphic that is not fully transparent.
  if (rect && (bar || (graphic && graphic->enabled() && graphic->color.a > 0))) {
    const rt::Rect r = layout.ElementRect(root);
    const rt::Affine2 toScreen = layout.ElementToScreen(root);
    for (rt::Vec2 corner : {rt::Vec2{r.x, r.y}, rt::Vec2{r.x + r.w, r.y}, rt::Vec2{r.x, r.y + r.h},
                            rt::Vec2{r.x + r.w, r.y + r.h}}) {
      const float y = toScreen.Apply(corner).y;
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  // Children are visited even when this element draws nothing, since an empty group can hold
  // visible graphics.
  for (const rt::Transform* child : root.transform().children()) ScreenSpan(child->gameObject(), layout, minY, maxY, false);
}

void Grow(rt::Rect& r, bool& any, rt::Vec2 p) {
  // The first point replaces the rectangle; growing from a default one could pull in a place where
  // nothing is drawn. Points {5, 5} and {7, 6} give {5, 5, 2, 1}.
  if (!any) {
    r = {p.x, p.y, 0, 0};
    any = true;
    return;
  }
  const float x0 = std::min(r.x, p.x), y0 = std::min(r.y, p.y);
  const float x1 = std::max(r.x + r.w, p.x), y1 = std::max(r.y + r.h, p.y);
  r = {x0, y0, x1 - x0, y1 - y0};
}

void Bounds(const rt::GameObject& object, rt::Rect& r, bool& any) {
  if (!object.activeInHierarchy()) return;
  const auto* sprite = object.GetComponent<rt::SpriteRenderer>();
  if (sprite && sprite->enabled() && sprite->sprite && sprite->color.a > 0) {
    const rt::Vec2 size = sprite->size(), pivot = sprite->sprite->pivot;
    // The pivot is a fraction of the size, so this is the sprite's lower left corner relative to
    // its object.
    const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    const rt::Affine2 toWorld = object.transform().localToWorld();
    for (rt::Vec2 corner : {rt::Vec2{x0, y0}, rt::Vec2{x0 + size.x, y0}, rt::Vec2{x0, y0 + size.y},
                            rt::Vec2{x0 + size.x, y0 + size.y}})
      Grow(r, any, toWorld.Apply(corner));
  }
  for (const rt::Transform* child : object.transform().children()) Bounds(child->gameObject(), r, any);
}

}  // namespace

FreeBand FreeBandBetween(const std::vector<const rt::GameObject*>& top, const std::vector<const rt::GameObject*>& bottom,
                         float screenHeight) {
  FreeBand band{0, screenHeight};
  rt::LayoutMemo layout;  // the bars stand still while they are measured
  for (const rt::GameObject* go : top) {
    float minY = kInf, maxY = -kInf;
    if (go) ScreenSpan(*go, layout, minY, maxY);
    // Still infinite means a null or hidden bar, which must not move the edge. The maximum also
    // keeps the edge from rising above the screen's top.
    if (maxY > -kInf) band.top = std::max(band.top, maxY);
  }
  for (const rt::GameObject* go : bottom) {
    float minY = kInf, maxY = -kInf;
    if (go) ScreenSpan(*go, layout, minY, maxY);
    if (minY < kInf) band.bottom = std::min(band.bottom, minY);
  }
  return band;
}

std::optional<rt::Rect> DrawnBounds(const rt::GameObject& root) {
  rt::Rect r;
  bool any = false;
  Bounds(root, r, any);
  if (!any) return std::nullopt;
  return r;
}

void FitCamera(rt::Camera& camera, const rt::Rect& bounds, FreeBand band, float margin) {
  // The camera the level chose stays when everything already shows in the band.
  const rt::Vec2 low = camera.WorldToScreenPoint({bounds.x, bounds.y, 0});
  // World y points up and screen y down, so the high corner has the smaller screen y and is the
  // one tested against the band's top.
  const rt::Vec2 high = camera.WorldToScreenPoint({bounds.x + bounds.w, bounds.y + bounds.h, 0});
  if (low.x >= margin && high.x <= float(camera.pixelWidth) - margin && high.y >= band.top + margin &&
      low.y <= band.bottom - margin)
    return;
  const float width = float(camera.pixelWidth) - 2 * margin;
  const float height = band.bottom - band.top - 2 * margin;
  // Bars that meet or overlap leave no height, and an empty board would divide by zero; the camera
  // then stays as it is.
  if (width <= 0 || height <= 0 || bounds.w <= 0 || bounds.h <= 0) return;
  // The smallest scale wins. With 1056 by 1276 free pixels, a board of 8 by 12.76 units and a
  // current scale of 120, the choices are 120, 132 and 100, so 100 is used.
  const float ppu = std::min({camera.PixelsPerUnit(), width / bounds.w, height / bounds.h});
  camera.orthographicSize = float(camera.pixelHeight) / (2 * ppu);
  const float bandCentre = (band.top + band.bottom) / 2;
  const rt::Vec2 centre = bounds.Center();
  camera.position.x = centre.x;
  // On a screen 1920 high with a band from 200 to 1500, the band's centre is 110 pixels above the
  // middle. At 100 pixels per unit the camera goes 1.1 units below the board's centre, which lifts
  // the board by that much.
  camera.position.y = centre.y - (float(camera.pixelHeight) / 2 - bandCentre) / ppu;
}

}  // namespace boltfall
