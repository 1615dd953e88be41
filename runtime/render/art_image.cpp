#include "runtime/render/art_image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rt {

namespace {

// Coverage of a pixel whose centre lies at signed distance d: a one-pixel linear ramp across the
// edge, which is what a box filter of the pixel gives for a straight edge.
float EdgeCoverage(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }

float SmoothStep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

// Fully clear pixels next to painted ones take their neighbours' colour (alpha stays 0), so
// bilinear filtering of straight-alpha pixels does not darken the edges.
void BleedEdgeColours(Texture& tex) {
  std::vector<uint8_t> src = tex.rgba;
  for (int y = 0; y < tex.height; ++y)
    for (int x = 0; x < tex.width; ++x) {
      size_t i = (size_t(y) * tex.width + x) * 4;
      if (src[i + 3] != 0) continue;
      int sum[3] = {0, 0, 0}, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= tex.width || ny >= tex.height) continue;
          size_t j = (size_t(ny) * tex.width + nx) * 4;
          if (src[j + 3] == 0) continue;
          for (int k = 0; k < 3; ++k) sum[k] += src[j + k];
          ++n;
        }
      if (n == 0) continue;
      for (int k = 0; k < 3; ++k) tex.rgba[i + k] = uint8_t(sum[k] / n);
    }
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

Color Paint::At(Vec2 p) const {
  switch (kind) {
    case Kind::Solid:
      return from;
    case Kind::Linear: {
      Vec2 axis = end - start;
      float len2 = axis.Dot(axis);
      float t = len2 > 0 ? std::clamp((p - start).Dot(axis) / len2, 0.f, 1.f) : 0.f;
      return Color::Lerp(from, to, t);
    }
    case Kind::Radial: {
      float radius = Vec2::Distance(start, end);
      float t = radius > 0 ? std::clamp(Vec2::Distance(p, start) / radius, 0.f, 1.f) : 0.f;
      return Color::Lerp(from, to, t);
    }
  }
  return from;
}

ArtImage::ArtImage(int width, int height) : width_(width), height_(height) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("ArtImage: size must be positive, got " + std::to_string(width) + " x " +
                                std::to_string(height));
  pixels_.assign(size_t(width) * height, Color(0, 0, 0, 0));
}

template <class CoverageFn>
void ArtImage::Blend(Rect bounds, const Paint& paint, float opacity, CoverageFn coverage) {
  int x0 = std::max(0, int(std::floor(bounds.x)) - 1), y0 = std::max(0, int(std::floor(bounds.y)) - 1);
  int x1 = std::min(width_, int(std::ceil(bounds.x + bounds.w)) + 1);
  int y1 = std::min(height_, int(std::ceil(bounds.y + bounds.h)) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Vec2 p{x + 0.5f, y + 0.5f};
      float cov = coverage(p);
      if (cov <= 0) continue;
      Color c = paint.At(p);
      float a = c.a * cov * opacity;
      Color& d = pixels_[size_t(y) * width_ + x];
      float keep = 1 - a;
      d = {c.r * a + d.r * keep, c.g * a + d.g * keep, c.b * a + d.b * keep, a + d.a * keep};
    }
}

void ArtImage::Fill(const Shape& shape, const Paint& paint, float opacity) {
  Blend(shape.bounds(), paint, opacity, [&](Vec2 p) { return EdgeCoverage(shape.Distance(p)); });
}

void ArtImage::Stroke(const Shape& shape, float width, const Paint& paint) {
  Rect b = shape.bounds();
  float h = width / 2;
  Blend({b.x - h, b.y - h, b.w + width, b.h + width}, paint, 1,
        [&](Vec2 p) { return EdgeCoverage(std::abs(shape.Distance(p)) - h); });
}

void ArtImage::Rim(const Shape& shape, float width, const Paint& paint) {
  Blend(shape.bounds(), paint, 1, [&](Vec2 p) {
    float d = shape.Distance(p);
    return std::min(EdgeCoverage(d), EdgeCoverage(-d - width));
  });
}

void ArtImage::Shadow(const Shape& shape, Vec2 offset, float blur, Color color) {
  Shape moved = shape.Translated(offset);
  Rect b = moved.bounds();
  float soft = std::max(blur, 0.5f);
  Blend({b.x - soft, b.y - soft, b.w + 2 * soft, b.h + 2 * soft}, Paint(color), 1,
        [&](Vec2 p) { return 1 - SmoothStep(-soft, soft, moved.Distance(p)); });
}

void ArtImage::Highlight(const Shape& shape, float inset, float drop, Color color) {
  Shape band = shape.Offset(-inset).Subtract(shape.Offset(-inset).Translated({0, drop}));
  Rect b = band.bounds();
  Fill(band, Paint::Linear({0, b.y}, {0, b.y + std::max(drop, 1.f)}, color, color.WithAlpha(0)));
}

void ArtImage::Erase(const Shape& shape) {
  Rect b = shape.bounds();
  int x0 = std::max(0, int(std::floor(b.x)) - 1), y0 = std::max(0, int(std::floor(b.y)) - 1);
  int x1 = std::min(width_, int(std::ceil(b.x + b.w)) + 1), y1 = std::min(height_, int(std::ceil(b.y + b.h)) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float keep = 1 - EdgeCoverage(shape.Distance({x + 0.5f, y + 0.5f}));
      Color& d = pixels_[size_t(y) * width_ + x];
      d = {d.r * keep, d.g * keep, d.b * keep, d.a * keep};
    }
}

void ArtImage::Draw(const ArtImage& layer, int x, int y, float opacity) {
  for (int ly = 0; ly < layer.height_; ++ly) {
    int ty = y + ly;
    if (ty < 0 || ty >= height_) continue;
    for (int lx = 0; lx < layer.width_; ++lx) {
      int tx = x + lx;
      if (tx < 0 || tx >= width_) continue;
      Color s = layer.pixels_[size_t(ly) * layer.width_ + lx];
      Color& d = pixels_[size_t(ty) * width_ + tx];
      float keep = 1 - s.a * opacity;
      d = {s.r * opacity + d.r * keep, s.g * opacity + d.g * keep, s.b * opacity + d.b * keep,
           s.a * opacity + d.a * keep};
    }
  }
}

Color ArtImage::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw std::out_of_range("ArtImage::Pixel: (" + std::to_string(x) + ", " + std::to_string(y) + ") outside " +
                            std::to_string(width_) + " x " + std::to_string(height_));
  Color p = pixels_[size_t(y) * width_ + x];
  if (p.a <= 0) return {0, 0, 0, 0};
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

std::shared_ptr<Texture> ArtImage::ToTexture() const {
  auto tex = std::make_shared<Texture>(width_, height_);
  auto to8 = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Color& p = pixels_[i];
    uint8_t* out = &tex->rgba[i * 4];
    if (p.a <= 0) continue;  // fully clear stays (0, 0, 0, 0)
    out[0] = to8(p.r / p.a);
    out[1] = to8(p.g / p.a);
    out[2] = to8(p.b / p.a);
    out[3] = to8(p.a);
  }
  BleedEdgeColours(*tex);
  return tex;
}

SpritePtr ArtImage::ToSprite(std::string name, float pixelsPerUnit, Vec2 pivot, Sprite::Border border) const {
  return Sprite::Create(ToTexture(), std::move(name), pixelsPerUnit, pivot, border);
}

}  // namespace rt
