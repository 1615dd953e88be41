#include "runtime/render/art_image.h"

#include "runtime/render/art_context.h"
#include "runtime/render/art_pixels.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace rt {

namespace {

// An opaque pixel word of the drawing library as bytes R, G, B, A in memory order: red and blue
// swap places.
static_assert(std::endian::native == std::endian::little, "pixel words are laid out little-endian");
template <class Word>  // one pixel or two side by side
constexpr Word Swizzled(Word argb) {
  constexpr Word kBlue = Word(0x000000FF000000FFull), kGreenAlpha = Word(0xFF00FF00FF00FF00ull);
  return ((argb >> 16) & kBlue) | (argb & kGreenAlpha) | ((argb & kBlue) << 16);
}
constexpr uint64_t kAlphas = 0xFF000000FF000000ull;  // of two pixels side by side (either byte order)
constexpr int kRun = 8;  // pixels passed at a time where they allow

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
    const int last = std::min(w - 1, hi + 1);
    for (int x = std::max(0, lo - 1); x <= last; ++x) {
      uint8_t* p = px + (size_t(y) * w + x) * 4;
      // Runs of opaque pixels (most of a picture) are passed eight at a time.
      if (x + kRun - 1 <= last) {
        uint64_t run[kRun / 2];
        std::memcpy(run, p, sizeof run);
        if ((run[0] & run[1] & run[2] & run[3] & kAlphas) == kAlphas) {
          x += kRun - 1;
          continue;
        }
      }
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

std::atomic<bool> paintsArt{true};

}  // namespace

void StopPaintingArt() { paintsArt = false; }
bool PaintsArt() { return paintsArt; }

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

namespace {

// Rows of 4-byte pixels without padding: the layout of a texture's, so the memory can become one.
size_t ImageBytes(int width, int height) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("ArtImage: size must be positive, got " + std::to_string(width) + " x " +
                                std::to_string(height));
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  if (stride != width * 4)
    throw std::runtime_error("ArtImage: rows of " + std::to_string(width) + " pixels take " + std::to_string(stride) + " bytes");
  return size_t(stride) * size_t(height);
}

}  // namespace

ArtImage::ArtImage(int width, int height, Edges edges) : ArtImage(width, height, edges, TakeArtMemory(ImageBytes(width, height))) {}

// A copy takes the other's pixels as they are, with no clearing first.
ArtImage::ArtImage(const ArtImage& other)
    : ArtImage(other.width_, other.height_, other.edges_, CopyArtMemory(other.FlushedPixels())) {}

const std::vector<uint8_t>& ArtImage::FlushedPixels() const {
  cairo_surface_flush(surface_);
  return pixels_;
}

ArtImage::ArtImage(int width, int height, Edges edges, std::vector<uint8_t> pixels)
    : width_(width), height_(height), edges_(edges), pixels_(std::move(pixels)) {
  surface_ = cairo_image_surface_create_for_data(pixels_.data(), CAIRO_FORMAT_ARGB32, width, height, width * 4);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    GiveArtMemory(std::move(pixels_));
    throw std::runtime_error("ArtImage: cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " image");
  }
}

ArtImage::ArtImage(ArtImage&& other) noexcept
    : width_(other.width_), height_(other.height_), edges_(other.edges_), pixels_(std::move(other.pixels_)),
      surface_(std::exchange(other.surface_, nullptr)) {}

ArtImage& ArtImage::operator=(ArtImage other) noexcept {
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(edges_, other.edges_);
  std::swap(pixels_, other.pixels_);
  std::swap(surface_, other.surface_);
  return *this;
}

ArtImage::~ArtImage() {
  if (surface_) cairo_surface_destroy(surface_);
  GiveArtMemory(std::move(pixels_));
}

void ArtImage::Fill(const Shape& shape, const Paint& paint, float opacity) {
  if (!PaintsArt()) return;
  ArtContext cr(surface_, coarse());
  if (shape.FillsAsPath()) {
    shape.TraceFill(cr);
    cr.SetSource(paint, opacity, cr.FillReach());
    cairo_fill(cr);
    return;
  }
  const PixelBox box = BoxOf(shape.bounds(), 2, width_, height_);
  cairo_surface_t* mask = CoverageMask(shape, box, coarse());
  if (!mask) return;
  cr.SetSource(paint, opacity, box);
  cairo_mask_surface(cr, mask, 0, 0);
  cairo_surface_destroy(mask);
}

void ArtImage::Stroke(const Shape& shape, float width, const Paint& paint) {
  if (!PaintsArt()) return;
  if (!shape.IsOutline()) {
    Fill(shape.Offset(width / 2).Subtract(shape.Offset(-width / 2)), paint);
    return;
  }
  ArtContext cr(surface_, coarse());
  shape.TraceOutline(cr);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cr.SetSource(paint, 1, cr.StrokeReach());
  cairo_stroke(cr);
}

void ArtImage::Rim(const Shape& shape, float width, const Paint& paint) {
  if (!PaintsArt()) return;
  const Shape inner = shape.Offset(-width);
  ArtContext cr(surface_, coarse());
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
      ArtContext band(mask, coarse());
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

void ArtImage::Highlight(const Shape& shape, float inset, float drop, Color color) {
  if (!PaintsArt()) return;
  const Shape inner = shape.Offset(-inset), lower = inner.Translated({0, drop});
  const Rect b = inner.bounds();
  const Paint fade = Paint::Linear({0, b.y}, {0, b.y + std::max(drop, 1.f)}, color, color.WithAlpha(0));
  // Points of the moved copy outside the shape lie at least drop below its top, where the fade
  // is clear: the points in exactly one of the two paint as the crescent alone.
  ArtContext cr(surface_, coarse());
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
  if (!PaintsArt()) return;
  ArtContext cr(surface_, coarse());
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  if (shape.FillsAsPath()) {
    shape.TraceFill(cr);
    cairo_fill(cr);
    return;
  }
  cairo_surface_t* mask = CoverageMask(shape, BoxOf(shape.bounds(), 2, width_, height_), coarse());
  if (!mask) return;
  cairo_mask_surface(cr, mask, 0, 0);
  cairo_surface_destroy(mask);
}

void ArtImage::Keep(const Shape& shape) {
  if (!PaintsArt()) return;
  ArtContext cr(surface_, coarse());
  shape.ComposeCoverage(cr, Shape::Compose::Keep);
}

void ArtImage::Draw(const ArtImage& layer, int x, int y, float opacity) {
  if (!PaintsArt()) return;
  ArtContext cr(surface_, coarse());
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
      // Runs of clear or opaque pixels (most of a picture) go kRun at a time, without a branch a pixel.
      if (x + kRun <= width) {
        uint64_t run[kRun / 2];  // two pixels a word
        std::memcpy(run, row + size_t(x) * 4, sizeof run);
        static_assert(kRun == 8, "four words a run");
        const uint64_t all = run[0] & run[1] & run[2] & run[3], any = run[0] | run[1] | run[2] | run[3];
        if (any == 0) {
          x += kRun - 1, to += 4 * (kRun - 1);
          continue;
        }
        if ((all & kAlphas) == kAlphas) {
          run[0] = Swizzled(run[0]), run[1] = Swizzled(run[1]), run[2] = Swizzled(run[2]), run[3] = Swizzled(run[3]);
          std::memcpy(to, run, sizeof run);
          span.first = std::min(span.first, x);
          span.last = x + kRun - 1;
          x += kRun - 1, to += 4 * (kRun - 1);
          continue;
        }
      }
      uint32_t argb;
      std::memcpy(&argb, row + size_t(x) * 4, 4);
      const uint32_t a = argb >> 24;
      if (a == 0) continue;
      span.first = std::min(span.first, x);
      span.last = x;
      if (a == 255) {
        const uint32_t rgba = Swizzled(argb);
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
  if (!PaintsArt()) return tex;  // clear, as the image
  cairo_surface_flush(surface_);
  BleedEdgeColours(*tex, Straighten(cairo_image_surface_get_data(surface_), size_t(cairo_image_surface_get_stride(surface_)),
                                    width_, height_, tex->rgba.data()));
  return tex;
}

std::shared_ptr<Texture> ArtImage::ToTexture() && {
  cairo_surface_flush(surface_);
  // Unpainted pixels are clear: nothing to straighten or bleed.
  const std::vector<PaintedSpan> spans =
      PaintsArt() ? Straighten(pixels_.data(), size_t(width_) * 4, width_, height_, pixels_.data())
                  : std::vector<PaintedSpan>(size_t(height_), PaintedSpan{width_, -1});
  cairo_surface_destroy(std::exchange(surface_, nullptr));
  // Reused memory may be bigger than the picture; a texture keeps no more than it needs.
  if (pixels_.capacity() > pixels_.size() + pixels_.size() / 8) pixels_ = std::vector<uint8_t>(pixels_.begin(), pixels_.end());
  auto tex = std::make_shared<Texture>(width_, height_, std::move(pixels_));
  BleedEdgeColours(*tex, spans);
  return tex;
}

SpritePtr ArtImage::ToSprite(std::string name, float pixelsPerUnit, Vec2 pivot, Sprite::Border border) const& {
  std::shared_ptr<Texture> texture = ToTexture();
  texture->shownOnly = true;
  return Sprite::Create(std::move(texture), std::move(name), pixelsPerUnit, pivot, border);
}

SpritePtr ArtImage::ToSprite(std::string name, float pixelsPerUnit, Vec2 pivot, Sprite::Border border) && {
  std::shared_ptr<Texture> texture = std::move(*this).ToTexture();
  texture->shownOnly = true;
  return Sprite::Create(std::move(texture), std::move(name), pixelsPerUnit, pivot, border);
}

SpritePtr ArtImage::ToReadSprite(std::string name, float pixelsPerUnit, Vec2 pivot) && {
  return Sprite::Create(std::move(*this).ToTexture(), std::move(name), pixelsPerUnit, pivot);
}

}  // namespace rt
