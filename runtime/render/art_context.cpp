#include "runtime/render/art_context.h"

#include "runtime/render/art_pixels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rt {

namespace {

cairo_pattern_t* PatternOf(const Paint& paint, float opacity) {
  auto stop = [&](cairo_pattern_t* p, double at, Color c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a * opacity);
  };
  cairo_pattern_t* p = nullptr;
  switch (paint.kind) {
    case Paint::Kind::Solid:
      return cairo_pattern_create_rgba(paint.from.r, paint.from.g, paint.from.b, paint.from.a * opacity);
    case Paint::Kind::Linear:
      p = cairo_pattern_create_linear(paint.start.x, paint.start.y, paint.end.x, paint.end.y);
      break;
    case Paint::Kind::Radial:
      p = cairo_pattern_create_radial(paint.start.x, paint.start.y, 0, paint.start.x, paint.start.y,
                                      Vec2::Distance(paint.start, paint.end));
      break;
  }
  stop(p, 0, paint.from);
  stop(p, 1, paint.to);
  cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);  // the end colours carry on past the ends
  return p;
}

// The gradient over box as premultiplied pixels, in an image placed at the box; null for a
// gradient without extent. Worked out here from a ramp of its colours, as the compositor would
// (straight colours and alpha interpolated, then premultiplied, at pixel centres), the gradient
// costs a few operations a pixel instead of the compositor's own per-pixel walk. A vertical one
// is a strip of kStripWidth columns at most, to be repeated across the box.
constexpr int kStripWidth = 64;
cairo_surface_t* GradientImage(const Paint& paint, float opacity, PixelBox box) {
  const Vec2 d = paint.end - paint.start;
  const float reach = d.Dot(d);
  if (box.w <= 0 || box.h <= 0 || reach <= 0) return nullptr;
  if (paint.kind == Paint::Kind::Linear && d.x == 0) box.w = std::min(box.w, kStripWidth);
  constexpr int kSteps = 256;  // t to within half a step: colours to within half a level
  std::array<uint32_t, kSteps + 1> ramp{};
  for (int i = 0; i <= kSteps; ++i) {
    const Color c = Color::Lerp(paint.from.WithAlpha(paint.from.a * opacity), paint.to.WithAlpha(paint.to.a * opacity),
                                float(i) / kSteps);
    const float a = std::clamp(c.a, 0.f, 1.f);
    auto level = [&](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * a * 255 + 0.5f); };
    ramp[size_t(i)] = uint32_t(a * 255 + 0.5f) << 24 | level(c.r) << 16 | level(c.g) << 8 | level(c.b);
  }
  auto at = [&](float t) { return ramp[size_t(std::clamp(int(t * kSteps + 0.5f), 0, kSteps))]; };
  cairo_surface_t* image = NewArtSurface(CAIRO_FORMAT_ARGB32, box.w, box.h);
  uint8_t* data = cairo_image_surface_get_data(image);
  const size_t stride = size_t(cairo_image_surface_get_stride(image));
  for (int y = 0; y < box.h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
    const float py = float(box.y0 + y) + 0.5f - paint.start.y;
    if (paint.kind == Paint::Kind::Linear) {
      // t grows by a constant step along the row.
      const float step = d.x / reach, first = ((float(box.x0) + 0.5f - paint.start.x) * d.x + py * d.y) / reach;
      if (step == 0) {
        std::fill(row, row + box.w, at(first));
      } else {
        for (int x = 0; x < box.w; ++x) row[x] = at(first + float(x) * step);
      }
    } else {
      const float radius = std::sqrt(reach);
      for (int x = 0; x < box.w; ++x) {
        const float px = float(box.x0 + x) + 0.5f - paint.start.x;
        row[x] = at(std::sqrt(px * px + py * py) / radius);
      }
    }
  }
  cairo_surface_mark_dirty(image);
  cairo_surface_set_device_offset(image, -box.x0, -box.y0);
  return image;
}

}  // namespace

PixelBox BoxOf(Rect r, float grow, int width, int height) {
  const int x0 = std::max(0, int(std::floor(r.x - grow))), y0 = std::max(0, int(std::floor(r.y - grow)));
  const int x1 = std::min(width, int(std::ceil(r.x + r.w + grow))), y1 = std::min(height, int(std::ceil(r.y + r.h + grow)));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

cairo_surface_t* CoverageMask(const Shape& shape, PixelBox box, bool coarse) {
  if (box.w <= 0 || box.h <= 0) return nullptr;
  cairo_surface_t* mask = NewArtSurface(CAIRO_FORMAT_A8, box.w, box.h);
  cairo_surface_set_device_offset(mask, -box.x0, -box.y0);
  ArtContext cr(mask, coarse);
  shape.DrawCoverageOnClear(cr);
  return mask;
}

void ArtContext::SetSource(const Paint& paint, float opacity, PixelBox reach) {
  if (paint.kind != Paint::Kind::Solid)
    if (cairo_surface_t* gradient = GradientImage(paint, opacity, reach)) {
      cairo_set_source_surface(cr_, gradient, 0, 0);
      if (cairo_image_surface_get_width(gradient) < reach.w) cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_REPEAT);
      cairo_surface_destroy(gradient);
      return;
    }
  cairo_pattern_t* p = PatternOf(paint, opacity);
  cairo_set_source(cr_, p);
  cairo_pattern_destroy(p);
}

PixelBox ArtContext::Reach(float grow) const {
  double x0, y0, x1, y1;
  cairo_path_extents(cr_, &x0, &y0, &x1, &y1);  // the path's points: far cheaper than its fill's extents
  cairo_surface_t* target = cairo_get_target(cr_);
  return BoxOf({float(x0), float(y0), float(x1 - x0), float(y1 - y0)}, grow + 1, cairo_image_surface_get_width(target),
               cairo_image_surface_get_height(target));
}

}  // namespace rt
