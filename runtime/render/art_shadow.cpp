// Soft drop shadows of the art canvas: drawn once and blurred on a reduced mask when soft enough,
// else as levels of the shape grown and shrunk.
#include "runtime/render/art_context.h"
#include "runtime/render/art_image.h"
#include "runtime/render/art_pixels.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace rt {

namespace {

// The shadow's levels are blurred over several pixels: their curves need no finer lines than this.
constexpr double kShadowTolerance = 0.25;
// Shadows this soft (pixels) and more are drawn once and blurred; softer ones in levels. The
// blurred ones are drawn on a mask reduced until their edge is kShadowSmallSoft pixels soft on
// it, at most kMaxShadowScale times.
constexpr float kBlurFromSoft = 10;
constexpr float kShadowSmallSoft = 4;
constexpr int kMaxShadowScale = 4;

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
    ArtContext cr(one);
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
void DrawShadowLevels(cairo_surface_t* mask, const Shape& moved, float soft, PixelBox box, bool coarse, OnMask onMask) {
  const int levels = std::clamp(int(std::ceil(soft / 1.4f)), 1, 12);
  const float band = 2 * soft / float(levels);
  auto step = [](float t) { return t * t * (3 - 2 * t); };
  const int w = cairo_image_surface_get_width(mask), h = cairo_image_surface_get_height(mask);
  // A shrunk polygon that is no single path adds its weight over the box less its weight over the
  // part of the box outside it (one path): no coverage mask of its own per level.
  cairo_surface_t* outside = nullptr;
  int outsideLevels = 0;  // the weights of those levels in the mask's levels
  {
    ArtContext cr(mask, coarse);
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
      ArtContext out(outside, coarse);
      onMask(out);
      cairo_set_operator(out, CAIRO_OPERATOR_ADD);
      cairo_set_source_rgba(out, 0, 0, 0, weight);
      if (grown.TraceOutside(out, {float(box.x0), float(box.y0), float(w), float(h)})) {
        cairo_fill(out);
        outsideLevels += WeightLevel(weight);
      } else if (cairo_surface_t* level = CoverageMask(grown, box, coarse)) {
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

void ArtImage::Shadow(const Shape& shape, Vec2 offset, float blur, Color color) {
  if (!PaintsArt()) return;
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
  const bool coarse = this->coarse();
  if (blurred) {
    // Soft enough to be drawn once and blurred: two box passes as wide as the edge is soft ramp
    // it from clear at soft pixels outside to full at soft pixels inside, close to the smooth
    // step of the levels below.
    ArtContext cr(mask, coarse);
    onMask(cr);
    if (moved.FillsAsPath()) {
      moved.TraceFill(cr);
      cairo_fill(cr);
    } else if (cairo_surface_t* coverage = CoverageMask(moved, box, coarse)) {
      cairo_mask_surface(cr, coverage, 0, 0);
      cairo_surface_destroy(coverage);
    }
  } else {
    DrawShadowLevels(mask, moved, soft, box, coarse, onMask);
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
  ArtContext cr(surface_, coarse);
  cr.SetSource(color, 1, box);
  cairo_mask_surface(cr, mask, 0, 0);
  cairo_surface_destroy(mask);
}

}  // namespace rt
