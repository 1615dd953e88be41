/*
 * Turns an image into textured triangles in screen pixels. DrawUi settles the sprite, colour and
 * rect, gives the stencil functions the first chance to drop or draw the image, then branches on
 * type. Apart from stencilled and wrapped quads, the shapes end in Fan, which takes each point's
 * texture coordinate from its place in a whole rect. A partly filled image therefore shows a cut
 * sprite, not a squeezed one.
 */
#include "runtime/ui/ui_image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/ui/ui_layout.h"
#include "runtime/ui/ui_rect_transform.h"
#include "runtime/ui/ui_stencil.h"

namespace rt {

namespace {

// Reference pixels per sprite pixel at the sprite's own scale.
constexpr float kReferencePixelsPerUnit = 100;

struct UvRect {
  Vec2 bottomLeft, topRight;
  Vec2 At(const Rect& r, Vec2 p) const {
    // A side of zero length would divide by zero, so its points take the left or bottom
    // coordinate.
    float tx = r.w != 0 ? (p.x - r.x) / r.w : 0, ty = r.h != 0 ? (p.y - r.y) / r.h : 0;
    return {bottomLeft.x + (topRight.x - bottomLeft.x) * tx, bottomLeft.y + (topRight.y - bottomLeft.y) * ty};
  }
};

UvRect SpriteUv(const Sprite* s) {
  // Without a sprite the full 0..1 square is used, with v = 1 at the bottom edge.
  if (!s) return {{0, 1}, {1, 0}};
  return {s->Uv(0, s->rect.h), s->Uv(s->rect.w, 0)};
}

// A convex polygon in own space as a triangle fan.
void Fan(UiDrawContext& ctx, const std::shared_ptr<const Texture>& tex, const std::vector<Vec2>& pts, const Rect& r,
         const UvRect& uv, Color color) {
  if (pts.size() < 3) return;
  std::vector<DrawVertex> v;
  std::vector<uint32_t> idx;
  for (Vec2 p : pts) v.push_back({ctx.toScreen.Apply(p), uv.At(r, p), color});
  // Each triangle shares point 0: four points give 0,1,2 and 0,2,3.
  for (uint32_t i = 1; i + 1 < pts.size(); ++i) idx.insert(idx.end(), {0, i, i + 1});
  ctx.out.Triangles(tex, v, idx);
}

void RectQuad(UiDrawContext& ctx, const std::shared_ptr<const Texture>& tex, Rect part, const Rect& whole,
              const UvRect& uv, Color color) {
  if (part.w <= 0 || part.h <= 0) return;
  Fan(ctx, tex, {{part.x, part.y}, {part.x + part.w, part.y}, {part.x + part.w, part.y + part.h}, {part.x, part.y + part.h}},
      whole, uv, color);
}

// Where a ray from the centre of r at angle (degrees, counter-clockwise from +x) leaves r.
Vec2 RayToEdge(const Rect& r, float degrees) {
  Vec2 c = r.Center();
  float dx = std::cos(degrees * kDegToRad), dy = std::sin(degrees * kDegToRad);
  float hw = r.w / 2, hh = r.h / 2;
  // Distances along the ray to the vertical and horizontal sides; the nearer one is the exit. A
  // ray parallel to a pair of sides gets a huge distance instead of a division by zero.
  float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f, ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
  float t = std::min(tx, ty);
  return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

Rect Image::DrawRect() const {
  Rect r = ElementRect(gameObject());
  if (!preserveAspect || !sprite || sprite->rect.h <= 0 || r.h <= 0) return r;
  float aspect = sprite->rect.w / sprite->rect.h;
  // A sprite of aspect 2 in a 300 x 100 rect becomes 200 wide, with 50 left free on each side.
  if (r.w / r.h > aspect) {
    float w = r.h * aspect;
    return {r.x + (r.w - w) / 2, r.y, w, r.h};
  }
  float h = r.w / aspect;
  return {r.x, r.y + (r.h - h) / 2, r.w, h};
}

void Image::SetNativeSize() {
  auto* rt = rectTransform();
  if (!rt || !sprite) return;
  float k = kReferencePixelsPerUnit / sprite->pixelsPerUnit;
  Rect parent = rt->ParentRect();
  Vec2 span{parent.w * (rt->anchorMax.x - rt->anchorMin.x), parent.h * (rt->anchorMax.y - rt->anchorMin.y)};
  // Layout adds sizeDelta to the anchor span, so the span is taken off first: a native width of
  // 200 with anchors spanning 500 stores -300.
  rt->sizeDelta = Vec2(sprite->rect.w * k, sprite->rect.h * k) - span;
}

void Image::DrawSliced(UiDrawContext& ctx, const std::shared_ptr<const Texture>& tex, const Sprite& s, Rect r,
                       Color c) const {
  // The floor of 1e-3 keeps a zero multiplier from dividing by zero. A multiplier of 2 halves the
  // drawn borders.
  float k = kReferencePixelsPerUnit / s.pixelsPerUnit / std::max(pixelsPerUnitMultiplier, 1e-3f);
  float bl = s.border.left * k, br = s.border.right * k, bb = s.border.bottom * k, bt = s.border.top * k;
  // Borders wider than the rect shrink together.
  if (bl + br > r.w && bl + br > 0) { float f = r.w / (bl + br); bl *= f, br *= f; }
  // Borders of 20 and 40 in a rect 30 high get f = 0.5 and become 10 and 20; the middle row is
  // then empty and RectQuad skips it.
  if (bb + bt > r.h && bb + bt > 0) { float f = r.h / (bb + bt); bb *= f, bt *= f; }
  float xs[4] = {r.x, r.x + bl, r.x + r.w - br, r.x + r.w};
  float ys[4] = {r.y, r.y + bb, r.y + r.h - bt, r.y + r.h};
  Vec2 uvs[4][4];  // [column][row], rows from the bottom
  // Texture cuts use the sprite's full borders even when the drawn ones shrank, so corners are
  // scaled, not cropped. py runs downwards while ys runs upwards.
  float px[4] = {0, s.border.left, s.rect.w - s.border.right, s.rect.w};
  float py[4] = {s.rect.h, s.rect.h - s.border.bottom, s.border.top, 0};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) uvs[i][j] = s.Uv(px[i], py[j]);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      // The cell is passed as both part and whole, so its texture coordinates span that cell
      // alone.
      RectQuad(ctx, tex, cell, cell, {uvs[i][j], uvs[i + 1][j + 1]}, c);
    }
}

void Image::DrawUi(UiDrawContext& ctx) {
  SpritePtr shown = material ? material->Apply(sprite) : sprite;
  Color c = FinalColor(ctx);
  if (c.a <= 0) return;
  std::shared_ptr<const Texture> tex = shown ? shown->texture : nullptr;
  Rect r = DrawRect();
  UvRect uv = SpriteUv(shown.get());

  if (material && StencilHidesAll(*material, ctx.stencil)) return;
  // A true result means the image has been dealt with, and the type switch is not reached.
  if (material && DrawStencilled(ctx, *material, tex, r, uv.bottomLeft, uv.topRight, c)) return;

  switch (type) {
    case Type::Simple: {
      if (material && (material->mainTextureOffset != Vec2{0, 0} || material->mainTextureScale != Vec2{1, 1})) {
        Vec2 s = material->mainTextureScale, o = material->mainTextureOffset;
        // v grows towards the bottom here, so a positive y offset is subtracted to move the
        // sampled window up the texture.
        Vec2 bl{uv.bottomLeft.x * s.x + o.x, uv.bottomLeft.y * s.y - o.y};
        Vec2 tr{uv.topRight.x * s.x + o.x, uv.topRight.y * s.y - o.y};
        ctx.out.WrappedQuad(tex, ctx.toScreen, r, bl, tr, c);
      } else {
        RectQuad(ctx, tex, r, r, uv, c);
      }
      return;
    }
    case Type::Sliced: {
      if (!shown || shown->border.IsZero()) {
        RectQuad(ctx, tex, r, r, uv, c);
        return;
      }
      DrawSliced(ctx, tex, *shown, r, c);
      return;
    }
    case Type::Filled: {
      float f = std::clamp(fillAmount, 0.f, 1.f);
      if (f <= 0) return;
      if (fillMethod == FillMethod::Horizontal && shown && !shown->border.IsZero()) {
        // A nine-slice bar grows with both its ends drawn whole, never narrower than it is high.
        float w = std::max(r.w * f, std::min(r.h, r.w));
        // Slicing the narrowed rect keeps the end caps their size as the bar grows. A 200 x 20 bar
        // at 0.05 would be 10 wide and is held at 20.
        DrawSliced(ctx, tex, *shown,
                   fillOrigin == FillOrigin::Right ? Rect{r.x + r.w - w, r.y, w, r.h} : Rect{r.x, r.y, w, r.h}, c);
      } else if (fillMethod == FillMethod::Horizontal) {
        float w = r.w * f;
        Rect part = fillOrigin == FillOrigin::Right ? Rect{r.x + r.w - w, r.y, w, r.h} : Rect{r.x, r.y, w, r.h};
        // Passing r as the whole makes a fill of 0.25 show just that quarter of the sprite.
        RectQuad(ctx, tex, part, r, uv, c);
      } else if (fillMethod == FillMethod::Vertical) {
        float h = r.h * f;
        Rect part = fillOrigin == FillOrigin::Top ? Rect{r.x, r.y + r.h - h, r.w, h} : Rect{r.x, r.y, r.w, h};
        RectQuad(ctx, tex, part, r, uv, c);
      } else {
        // A full turn would start and end at the same outline point, so it is drawn as a plain
        // quad.
        if (f >= 1) {
          RectQuad(ctx, tex, r, r, uv, c);
          return;
        }
        float start = fillOrigin == FillOrigin::Bottom ? -90.f
                      : fillOrigin == FillOrigin::Right ? 0.f
                      : fillOrigin == FillOrigin::Top   ? 90.f
                                                        : 180.f;
        float sweep = 360.f * f * (fillClockwise ? -1.f : 1.f);
        // The centre must come first, as Fan joins each triangle to point 0. A wedge beyond half a
        // turn is not convex, but the centre still sees its whole outline.
        std::vector<Vec2> pts{r.Center(), RayToEdge(r, start)};
        // Corners passed by the sweep keep the wedge on the rect's outline.
        float cornerAngle = std::atan2(r.h, r.w) / kDegToRad;
        float corners[4] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle};
        std::vector<float> passed;
        for (float a : corners) {
          // Adding 720 keeps the argument positive, since fmod takes the sign of its first
          // operand.
          float rel = std::fmod(a - start + 720.f, 360.f);  // counter-clockwise from start
          float along = fillClockwise ? std::fmod(360.f - rel, 360.f) : rel;
          // In a square filled 0.25 clockwise from Top, the corner at 45 degrees has rel 315 and
          // along 45, inside the 90 degree sweep; the other three lie beyond it.
          if (along > 0 && along < std::abs(sweep)) passed.push_back(along);
        }
        // Corners are listed counter-clockwise from +x, so they need sorting by distance along the
        // sweep or the outline would cross itself.
        std::sort(passed.begin(), passed.end());
        for (float along : passed) pts.push_back(RayToEdge(r, start + (fillClockwise ? -along : along)));
        pts.push_back(RayToEdge(r, start + sweep));
        Fan(ctx, tex, pts, r, uv, c);
      }
      return;
    }
  }
}

}  // namespace rt
