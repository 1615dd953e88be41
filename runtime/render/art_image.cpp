#include "runtime/render/art_image.h"

#include "runtime/render/art_pixels.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace rt {

namespace {

// The first and last painted column of a row of pixels (first > last when none is).
struct PaintedSpan {
  int first, last;
};

// Fully clear pixels next to painted ones take their neighbours' colour (alpha stays 0), so
// bilinear filtering of straight-alpha pixels does not darken the edges. Only clear pixels change,
// and only painted ones are read, so the pass works in place. Most pictures are mostly clear:
// only the columns of each row within one pixel of a painted span are visited.
void BleedEdgeColours(Texture& tex, const std::vector<PaintedSpan>& spans) {
  const int w = tex.width, h = tex.height;
  uint8_t* px = tex.rgba.data();
  for (int y = 0; y < h; ++y) {
    int lo = w, hi = -1;
    for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
      lo = std::min(lo, spans[size_t(ny)].first), hi = std::max(hi, spans[size_t(ny)].last);
    for (int x = std::max(0, lo - 1); x <= std::min(w - 1, hi + 1); ++x) {
      uint8_t* p = px + (size_t(y) * w + x) * 4;
      if (p[3] != 0) continue;
      int sum[3] = {0, 0, 0}, n = 0;
      for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
          const uint8_t* q = px + (size_t(ny) * w + nx) * 4;
          if (q[3] == 0) continue;
          for (int k = 0; k < 3; ++k) sum[k] += q[k];
          ++n;
        }
      if (n == 0) continue;
      for (int k = 0; k < 3; ++k) p[k] = uint8_t(sum[k] / n);
    }
  }
}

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

struct PixelBox {
  int x0, y0, w, h;
};

PixelBox BoxOf(Rect r, float grow, int width, int height) {
  const int x0 = std::max(0, int(std::floor(r.x - grow))), y0 = std::max(0, int(std::floor(r.y - grow)));
  const int x1 = std::min(width, int(std::ceil(r.x + r.w + grow))), y1 = std::min(height, int(std::ceil(r.y + r.h + grow)));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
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

// A drawing context on the image that frees itself.
class Context {
 public:
  explicit Context(cairo_surface_t* surface) : cr_(cairo_create(surface)) {
    cairo_set_tolerance(cr_, Shape::kCurveTolerance);
  }
  ~Context() { cairo_destroy(cr_); }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  operator cairo_t*() const { return cr_; }  // NOLINT: used where the library wants its context

  // The paint as the source of what is drawn next, which stays inside `reach`.
  void SetSource(const Paint& paint, float opacity, PixelBox reach) {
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
  // What the path now traced can paint, filled (or stroked as wide as it is now), in image pixels.
  PixelBox FillReach() const { return Reach(0); }
  PixelBox StrokeReach() const { return Reach(float(cairo_get_line_width(cr_)) / 2); }

 private:
  PixelBox Reach(float grow) const {
    double x0, y0, x1, y1;
    cairo_path_extents(cr_, &x0, &y0, &x1, &y1);  // the path's points: far cheaper than its fill's extents
    cairo_surface_t* target = cairo_get_target(cr_);
    return BoxOf({float(x0), float(y0), float(x1 - x0), float(y1 - y0)}, grow + 1, cairo_image_surface_get_width(target),
                 cairo_image_surface_get_height(target));
  }
  cairo_t* cr_;
};

// The shadow's levels are blurred over several pixels: their curves need no finer lines than this.
constexpr double kShadowTolerance = 0.25;
// Shadows this soft (pixels) and more are drawn once and blurred; softer ones in levels. The
// blurred ones are drawn on a mask reduced until their edge is kShadowSmallSoft pixels soft on
// it, at most kMaxShadowScale times.
constexpr float kBlurFromSoft = 10;
constexpr float kShadowSmallSoft = 4;
constexpr int kMaxShadowScale = 4;


// The shape's coverage over box, in the alpha of an A8 image placed at the box (image pixels
// address it). Null when the box is empty.
cairo_surface_t* CoverageMask(const Shape& shape, PixelBox box) {
  if (box.w <= 0 || box.h <= 0) return nullptr;
  cairo_surface_t* mask = NewArtSurface(CAIRO_FORMAT_A8, box.w, box.h);
  cairo_surface_set_device_offset(mask, -box.x0, -box.y0);
  Context cr(mask);
  shape.ComposeCoverage(cr, Shape::Compose::Add);
  return mask;
}

// A box filter `width` pixels wide (fractional ends), along rows and then along columns. Weights
// are in 1/256: 256 for the 2k + 1 middle taps, `end` for the two fractional ones. Each line is
// read from a copy with k + 1 clear pixels either side, so the window needs no bounds.
void BoxBlur(cairo_surface_t* mask, float width) {
  cairo_surface_flush(mask);
  uint8_t* data = cairo_image_surface_get_data(mask);
  const size_t stride = size_t(cairo_image_surface_get_stride(mask));
  const int w = cairo_image_surface_get_width(mask), h = cairo_image_surface_get_height(mask);
  const int k = int((width - 1) / 2);
  const int32_t end = int32_t(std::lround(((width - 1) / 2 - float(k)) * 256)), total = (2 * k + 1) * 256 + 2 * end;
  const float perTotal = 1.f / float(total);  // a multiplication per pixel, not a division
  // One line (row or column, `step` bytes apart) of n pixels, blurred in place.
  std::vector<int32_t> padded(size_t(std::max(w, h) + 2 * (k + 1)));
  auto blur = [&](uint8_t* first, size_t step, int n) {
    std::fill(padded.begin(), padded.end(), 0);
    for (int i = 0; i < n; ++i) padded[size_t(i + k + 1)] = first[size_t(i) * step];
    int32_t window = 0;  // the 2k + 1 middle taps of pixel 0
    for (int i = 0; i <= 2 * k; ++i) window += padded[size_t(i + 1)];
    for (int i = 0; i < n; ++i) {
      const int32_t* at = &padded[size_t(i)];  // at[0] and at[2k + 2] are the fractional ends
      const float v = float(window * 256 + end * (at[0] + at[2 * k + 2])) * perTotal + 0.5f;
      first[size_t(i) * step] = uint8_t(std::min(255.f, v));
      window += at[2 * k + 2] - at[1];
    }
  };
  for (int y = 0; y < h; ++y) blur(data + size_t(y) * stride, 1, w);
  for (int x = 0; x < w; ++x) blur(data + x, stride, h);
  cairo_surface_mark_dirty(mask);
}

// The 8-bit level a weight is painted at: what a full-coverage fill of it adds to an A8 image.
int WeightLevel(float weight) {
  cairo_surface_t* one = NewArtSurface(CAIRO_FORMAT_A8, 1, 1);
  {
    Context cr(one);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_source_rgba(cr, 0, 0, 0, weight);
    cairo_paint(cr);
  }
  cairo_surface_flush(one);
  const int level = cairo_image_surface_get_data(one)[0];
  cairo_surface_destroy(one);
  return level;
}

// mask += levels - outside, pixel by pixel, kept within 0..255 (both A8 images of one size).
void SubtractFrom(cairo_surface_t* mask, cairo_surface_t* outside, int levels) {
  cairo_surface_flush(mask);
  cairo_surface_flush(outside);
  uint8_t* data = cairo_image_surface_get_data(mask);
  const uint8_t* cut = cairo_image_surface_get_data(outside);
  const size_t stride = size_t(cairo_image_surface_get_stride(mask)), cutStride = size_t(cairo_image_surface_get_stride(outside));
  const int w = cairo_image_surface_get_width(mask), h = cairo_image_surface_get_height(mask);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = data + size_t(y) * stride;
    const uint8_t* cutRow = cut + size_t(y) * cutStride;
    for (int x = 0; x < w; ++x) row[x] = uint8_t(std::clamp(int(row[x]) + levels - int(cutRow[x]), 0, 255));
  }
  cairo_surface_mark_dirty(mask);
}

// The A8 mask `small`, one pixel per scale x scale image pixels from the box's corner, at the
// box's full size, filtered linearly between the small pixels' centres (rows first, then
// columns; weights in 1/256).
cairo_surface_t* ScaledUp(cairo_surface_t* small, int scale, PixelBox box) {
  cairo_surface_flush(small);
  const uint8_t* in = cairo_image_surface_get_data(small);
  const size_t inStride = size_t(cairo_image_surface_get_stride(small));
  const int sw = cairo_image_surface_get_width(small), sh = cairo_image_surface_get_height(small);
  // Where full pixel i falls between small pixels: the left one and the right one's weight.
  auto taps = [&](int n, int last) {
    std::vector<std::pair<int, int>> t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const float u = (float(i) + 0.5f) / float(scale) - 0.5f;
      const int lo = int(std::floor(u));
      const int weight = int(std::lround((u - float(lo)) * 256));
      t[size_t(i)] = {std::clamp(lo, 0, last), weight};
    }
    return t;
  };
  const auto across = taps(box.w, sw - 1), down = taps(box.h, sh - 1);
  std::vector<uint16_t> rows(size_t(sh) * size_t(box.w));  // small rows at full width, 8.8 fixed point
  for (int y = 0; y < sh; ++y) {
    const uint8_t* row = in + size_t(y) * inStride;
    uint16_t* out = &rows[size_t(y) * size_t(box.w)];
    for (int x = 0; x < box.w; ++x) {
      const auto [lo, weight] = across[size_t(x)];
      const int hi = std::min(lo + 1, sw - 1);
      out[x] = uint16_t(row[lo] * (256 - weight) + row[hi] * weight);
    }
  }
  cairo_surface_t* full = NewArtSurface(CAIRO_FORMAT_A8, box.w, box.h);
  uint8_t* data = cairo_image_surface_get_data(full);
  const size_t stride = size_t(cairo_image_surface_get_stride(full));
  for (int y = 0; y < box.h; ++y) {
    const auto [lo, weight] = down[size_t(y)];
    const uint16_t* a = &rows[size_t(lo) * size_t(box.w)];
    const uint16_t* b = &rows[size_t(std::min(lo + 1, sh - 1)) * size_t(box.w)];
    uint8_t* out = data + size_t(y) * stride;
    for (int x = 0; x < box.w; ++x) out[x] = uint8_t((uint32_t(a[x]) * uint32_t(256 - weight) + uint32_t(b[x]) * uint32_t(weight) + 32768) >> 16);
  }
  cairo_surface_mark_dirty(full);
  return full;
}

// A shadow's mask at full resolution: its edge fades like a smooth step of the distance to it,
// from full at soft pixels inside to clear at soft pixels outside: the sum of the shape grown to
// evenly spaced distances, each weighted by the step's rise over its band, then smoothed over
// one band.
template <class OnMask>
void DrawShadowLevels(cairo_surface_t* mask, const Shape& moved, float soft, PixelBox box, OnMask onMask) {
  const int levels = std::clamp(int(std::ceil(soft / 1.4f)), 1, 12);
  const float band = 2 * soft / float(levels);
  auto step = [](float t) { return t * t * (3 - 2 * t); };
  const int w = cairo_image_surface_get_width(mask), h = cairo_image_surface_get_height(mask);
  // A shrunk polygon that is no single path adds its weight over the box less its weight over the
  // part of the box outside it (one path): no coverage mask of its own per level.
  cairo_surface_t* outside = nullptr;
  int outsideLevels = 0;  // the weights of those levels in the mask's levels
  {
    Context cr(mask);
    onMask(cr);
    for (int i = 0; i < levels; ++i) {
      const float weight = step(float(i + 1) / float(levels)) - step(float(i) / float(levels));
      const Shape grown = moved.Offset(soft - (float(i) + 0.5f) * band);
      cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
      cairo_set_source_rgba(cr, 0, 0, 0, weight);
      if (grown.FillsAsPath()) {
        cairo_new_path(cr);
        grown.TraceFill(cr);
        cairo_fill(cr);
        continue;
      }
      if (!outside) outside = NewArtSurface(CAIRO_FORMAT_A8, w, h);
      Context out(outside);
      onMask(out);
      cairo_set_operator(out, CAIRO_OPERATOR_ADD);
      cairo_set_source_rgba(out, 0, 0, 0, weight);
      if (grown.TraceOutside(out, {float(box.x0), float(box.y0), float(w), float(h)})) {
        cairo_fill(out);
        outsideLevels += WeightLevel(weight);
      } else if (cairo_surface_t* level = CoverageMask(grown, box)) {
        cairo_mask_surface(cr, level, 0, 0);
        cairo_surface_destroy(level);
      }
    }
  }
  if (outside) {
    SubtractFrom(mask, outside, outsideLevels);
    cairo_surface_destroy(outside);
  }
  if (band > 3) BoxBlur(mask, band);
}

}  // namespace

Paint Paint::Linear(Vec2 start, Vec2 end, Color from, Color to) {
  Paint p(from);
  p.kind = Kind::Linear;
  p.to = to;
  p.start = start;
  p.end = end;
  return p;
}

Paint Paint::Radial(Vec2 center, float radius, Color inner, Color outer) {
  Paint p(inner);
  p.kind = Kind::Radial;
  p.to = outer;
  p.start = center;
  p.end = center + Vec2(radius, 0);
  return p;
}

ArtImage::ArtImage(int width, int height) : width_(width), height_(height) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("ArtImage: size must be positive, got " + std::to_string(width) + " x " +
                                std::to_string(height));
  // Rows of 4-byte pixels without padding: the layout of a texture's, so the memory can become one.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  if (stride != width * 4)
    throw std::runtime_error("ArtImage: rows of " + std::to_string(width) + " pixels take " + std::to_string(stride) + " bytes");
  pixels_ = TakeArtMemory(size_t(stride) * size_t(height));
  surface_ = cairo_image_surface_create_for_data(pixels_.data(), CAIRO_FORMAT_ARGB32, width, height, stride);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    throw std::runtime_error("ArtImage: cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " image");
  }
}

ArtImage::ArtImage(const ArtImage& other) : ArtImage(other.width_, other.height_) {
  Context cr(surface_);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, other.surface_, 0, 0);
  cairo_paint(cr);
}

ArtImage::ArtImage(ArtImage&& other) noexcept
    : width_(other.width_), height_(other.height_), pixels_(std::move(other.pixels_)),
      surface_(std::exchange(other.surface_, nullptr)) {}

ArtImage& ArtImage::operator=(ArtImage other) noexcept {
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(pixels_, other.pixels_);
  std::swap(surface_, other.surface_);
  return *this;
}

ArtImage::~ArtImage() {
  if (surface_) cairo_surface_destroy(surface_);
  GiveArtMemory(std::move(pixels_));
}

void ArtImage::Fill(const Shape& shape, const Paint& paint, float opacity) {
  Context cr(surface_);
  if (shape.FillsAsPath()) {
    shape.TraceFill(cr);
    cr.SetSource(paint, opacity, cr.FillReach());
    cairo_fill(cr);
    return;
  }
  const PixelBox box = BoxOf(shape.bounds(), 2, width_, height_);
  cairo_surface_t* mask = CoverageMask(shape, box);
  if (!mask) return;
  cr.SetSource(paint, opacity, box);
  cairo_mask_surface(cr, mask, 0, 0);
  cairo_surface_destroy(mask);
}

void ArtImage::Stroke(const Shape& shape, float width, const Paint& paint) {
  if (!shape.IsOutline()) {
    Fill(shape.Offset(width / 2).Subtract(shape.Offset(-width / 2)), paint);
    return;
  }
  Context cr(surface_);
  shape.TraceOutline(cr);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cr.SetSource(paint, 1, cr.StrokeReach());
  cairo_stroke(cr);
}

void ArtImage::Rim(const Shape& shape, float width, const Paint& paint) {
  const Shape inner = shape.Offset(-width);
  Context cr(surface_);
  if (shape.TraceLoops(cr)) {
    if (inner.TraceLoops(cr)) {
      // The shape and the one inside it: the even-odd rule fills the band between them.
      cr.SetSource(paint, 1, cr.FillReach());
      cairo_fill(cr);
      return;
    }
    // The points within width of the edge: the inner half of a stroke twice as wide.
    cairo_clip_preserve(cr);
    cairo_set_line_width(cr, 2 * width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cr.SetSource(paint, 1, cr.StrokeReach());
    cairo_stroke(cr);
    return;
  }
  Shape base = shape;
  float depth = 0;
  if (shape.ShrunkPolygon(&base, &depth) && base.TraceLoops(nullptr)) {
    // The points of the polygon from depth to depth + width inside its edge: strokes of the
    // polygon inside it, the wider one less the narrower, on a mask of their own.
    const PixelBox box = BoxOf(base.bounds(), 1, width_, height_);
    if (box.w <= 0 || box.h <= 0) return;
    cairo_surface_t* mask = NewArtSurface(CAIRO_FORMAT_A8, box.w, box.h);
    cairo_surface_set_device_offset(mask, -box.x0, -box.y0);
    {
      Context band(mask);
      base.TraceLoops(band);
      cairo_clip_preserve(band);
      cairo_set_line_join(band, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_width(band, 2 * (depth + width));
      cairo_stroke_preserve(band);
      cairo_set_operator(band, CAIRO_OPERATOR_DEST_OUT);
      cairo_set_line_width(band, 2 * depth);
      cairo_stroke(band);
    }
    cr.SetSource(paint, 1, box);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_surface_destroy(mask);
    return;
  }
  Fill(shape.Subtract(inner), paint);
}

void ArtImage::Shadow(const Shape& shape, Vec2 offset, float blur, Color color) {
  const float soft = std::max(blur, 0.5f);
  const Shape moved = shape.Translated(offset);
  const PixelBox box = BoxOf(moved.bounds(), soft + 2, width_, height_);
  if (box.w <= 0 || box.h <= 0) return;
  // A soft edge loses nothing at a lower resolution: the mask is drawn at one pixel per `scale`
  // image pixels (the edge still some kShadowSmallSoft pixels soft there) and scaled up smoothly.
  const bool blurred = soft >= kBlurFromSoft;
  const int scale = blurred ? std::clamp(int(soft / kShadowSmallSoft), 1, kMaxShadowScale) : 1;
  const float small = soft / float(scale);
  const int w = (box.w + scale - 1) / scale + 1, h = (box.h + scale - 1) / scale + 1;
  // Image pixels on the small mask: scaled down about the box's corner.
  auto onMask = [&](cairo_t* cr) {
    cairo_scale(cr, 1.0 / scale, 1.0 / scale);
    cairo_translate(cr, -box.x0, -box.y0);
    cairo_set_tolerance(cr, kShadowTolerance);
  };
  cairo_surface_t* mask = NewArtSurface(CAIRO_FORMAT_A8, w, h);
  if (blurred) {
    // Soft enough to be drawn once and blurred: two box passes as wide as the edge is soft ramp
    // it from clear at soft pixels outside to full at soft pixels inside, close to the smooth
    // step of the levels below.
    Context cr(mask);
    onMask(cr);
    if (moved.FillsAsPath()) {
      moved.TraceFill(cr);
      cairo_fill(cr);
    } else if (cairo_surface_t* coverage = CoverageMask(moved, box)) {
      cairo_mask_surface(cr, coverage, 0, 0);
      cairo_surface_destroy(coverage);
    }
  } else {
    DrawShadowLevels(mask, moved, soft, box, onMask);
  }
  if (blurred) {
    BoxBlur(mask, small);
    BoxBlur(mask, small);
  }
  if (scale > 1) {
    cairo_surface_t* full = ScaledUp(mask, scale, box);
    cairo_surface_destroy(mask);
    mask = full;
  }
  cairo_surface_set_device_offset(mask, -box.x0, -box.y0);
  Context cr(surface_);
  cr.SetSource(color, 1, box);
  cairo_mask_surface(cr, mask, 0, 0);
  cairo_surface_destroy(mask);
}

void ArtImage::Highlight(const Shape& shape, float inset, float drop, Color color) {
  const Shape inner = shape.Offset(-inset), lower = inner.Translated({0, drop});
  const Rect b = inner.bounds();
  const Paint fade = Paint::Linear({0, b.y}, {0, b.y + std::max(drop, 1.f)}, color, color.WithAlpha(0));
  // Points of the moved copy outside the shape lie at least drop below its top, where the fade
  // is clear: the points in exactly one of the two paint as the crescent alone.
  Context cr(surface_);
  if (inner.TraceLoops(nullptr) && lower.TraceLoops(nullptr)) {
    inner.TraceLoops(cr);
    lower.TraceLoops(cr);
    cr.SetSource(fade, 1, cr.FillReach());
    cairo_fill(cr);
    return;
  }
  Fill(inner.Subtract(lower), fade);
}

void ArtImage::Erase(const Shape& shape) {
  Context cr(surface_);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  if (shape.FillsAsPath()) {
    shape.TraceFill(cr);
    cairo_fill(cr);
    return;
  }
  cairo_surface_t* mask = CoverageMask(shape, BoxOf(shape.bounds(), 2, width_, height_));
  if (!mask) return;
  cairo_mask_surface(cr, mask, 0, 0);
  cairo_surface_destroy(mask);
}

void ArtImage::Keep(const Shape& shape) {
  Context cr(surface_);
  shape.ComposeCoverage(cr, Shape::Compose::Keep);
}

void ArtImage::Draw(const ArtImage& layer, int x, int y, float opacity) {
  Context cr(surface_);
  cairo_set_source_surface(cr, layer.surface_, x, y);
  cairo_paint_with_alpha(cr, opacity);
}

Color ArtImage::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw std::out_of_range("ArtImage::Pixel: (" + std::to_string(x) + ", " + std::to_string(y) + ") outside " +
                            std::to_string(width_) + " x " + std::to_string(height_));
  cairo_surface_flush(surface_);
  const uint8_t* row = cairo_image_surface_get_data(surface_) + size_t(y) * cairo_image_surface_get_stride(surface_);
  uint32_t argb;
  std::memcpy(&argb, row + size_t(x) * 4, 4);
  const float a = float(argb >> 24) / 255;
  if (a <= 0) return {0, 0, 0, 0};
  auto channel = [&](int shift) { return std::min(1.f, float((argb >> shift) & 0xFF) / 255 / a); };
  return {channel(16), channel(8), channel(0), a};
}

namespace {

// Premultiplied pixels of the drawing library (32-bit words, alpha on top) to straight RGBA bytes
// at `out`, which may be the pixels themselves (each word is read before its bytes are written);
// clear pixels are left as they are, all zero either way. Returns each row's painted span.
std::vector<PaintedSpan> Straighten(const uint8_t* data, size_t stride, int width, int height, uint8_t* out) {
  // 255 / a in 16.16 fixed point, so straightening a pixel takes no division.
  static const std::array<uint32_t, 256> kInverse = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t a = 1; a < 256; ++a) t[a] = ((255u << 16) + a / 2) / a;
    return t;
  }();
  std::vector<PaintedSpan> spans(size_t(height), PaintedSpan{width, -1});
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = data + size_t(y) * stride;
    uint8_t* to = out + size_t(y) * size_t(width) * 4;
    PaintedSpan& span = spans[size_t(y)];
    for (int x = 0; x < width; ++x, to += 4) {
      uint32_t argb;
      std::memcpy(&argb, row + size_t(x) * 4, 4);
      const uint32_t a = argb >> 24;
      if (a == 0) continue;
      span.first = std::min(span.first, x);
      span.last = x;
      if (a == 255) {
        // Red and blue swap places: bytes R, G, B, A in memory order.
        static_assert(std::endian::native == std::endian::little, "pixel words are laid out little-endian");
        const uint32_t rgba = ((argb >> 16) & 0xFFu) | (argb & 0xFF00FF00u) | ((argb & 0xFFu) << 16);
        std::memcpy(to, &rgba, 4);
      } else {
        const uint32_t inverse = kInverse[a];
        auto straight = [&](int shift) { return uint8_t(std::min<uint32_t>(255, (((argb >> shift) & 0xFF) * inverse + 0x8000) >> 16)); };
        to[0] = straight(16);
        to[1] = straight(8);
        to[2] = straight(0);
      }
      to[3] = uint8_t(a);
    }
  }
  return spans;
}

}  // namespace

std::shared_ptr<Texture> ArtImage::ToTexture() const& {
  auto tex = std::make_shared<Texture>(width_, height_);
  cairo_surface_flush(surface_);
  BleedEdgeColours(*tex, Straighten(cairo_image_surface_get_data(surface_), size_t(cairo_image_surface_get_stride(surface_)),
                                    width_, height_, tex->rgba.data()));
  return tex;
}

std::shared_ptr<Texture> ArtImage::ToTexture() && {
  cairo_surface_flush(surface_);
  std::vector<PaintedSpan> spans = Straighten(pixels_.data(), size_t(width_) * 4, width_, height_, pixels_.data());
  cairo_surface_destroy(std::exchange(surface_, nullptr));
  // Reused memory may be bigger than the picture; a texture keeps no more than it needs.
  if (pixels_.capacity() > pixels_.size() + pixels_.size() / 8) pixels_ = std::vector<uint8_t>(pixels_.begin(), pixels_.end());
  auto tex = std::make_shared<Texture>(width_, height_, std::move(pixels_));
  BleedEdgeColours(*tex, spans);
  return tex;
}

SpritePtr ArtImage::ToSprite(std::string name, float pixelsPerUnit, Vec2 pivot, Sprite::Border border) const& {
  return Sprite::Create(ToTexture(), std::move(name), pixelsPerUnit, pivot, border);
}

SpritePtr ArtImage::ToSprite(std::string name, float pixelsPerUnit, Vec2 pivot, Sprite::Border border) && {
  return Sprite::Create(std::move(*this).ToTexture(), std::move(name), pixelsPerUnit, pivot, border);
}

SpritePtr ArtImage::ToShownSprite(std::string name) const& { return ArtImage(*this).ToShownSprite(std::move(name)); }

SpritePtr ArtImage::ToShownSprite(std::string name) && {
  std::shared_ptr<Texture> texture = std::move(*this).ToTexture();
  texture->shownOnly = true;
  return Sprite::Create(std::move(texture), std::move(name));
}

}  // namespace rt
