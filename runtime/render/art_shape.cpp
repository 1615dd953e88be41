#include "runtime/render/art_shape.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rt {

namespace {

Rect Grow(Rect r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

Rect UnionRect(Rect a, Rect b) {
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect IntersectRect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Rect BoundsOf(const std::vector<Vec2>& points) {
  float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
  for (Vec2 p : points) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Shape Shape::Circle(Vec2 center, float radius) {
  return Shape([=](Vec2 p) { return Vec2::Distance(p, center) - radius; },
               {center.x - radius, center.y - radius, 2 * radius, 2 * radius});
}

Shape Shape::Ellipse(Vec2 center, Vec2 radii) {
  // Scaled-circle approximation, corrected by the gradient length so edges stay one pixel soft.
  return Shape(
      [=](Vec2 p) {
        Vec2 q{(p.x - center.x) / radii.x, (p.y - center.y) / radii.y};
        float k0 = q.Length();
        if (k0 == 0) return -std::min(radii.x, radii.y);
        Vec2 g{q.x / radii.x, q.y / radii.y};
        float k1 = g.Length();
        return k0 * (k0 - 1.f) / k1;
      },
      {center.x - radii.x, center.y - radii.y, 2 * radii.x, 2 * radii.y});
}

Shape Shape::Ring(Vec2 center, float radius, float thickness) {
  float outer = radius + thickness / 2;
  return Shape([=](Vec2 p) { return std::abs(Vec2::Distance(p, center) - radius) - thickness / 2; },
               {center.x - outer, center.y - outer, 2 * outer, 2 * outer});
}

Shape Shape::RoundedRect(Rect rect, float cornerRadius) {
  float r = std::clamp(cornerRadius, 0.f, std::min(rect.w, rect.h) / 2);
  Vec2 c = rect.Center();
  Vec2 half{rect.w / 2 - r, rect.h / 2 - r};
  return Shape(
      [=](Vec2 p) {
        float qx = std::abs(p.x - c.x) - half.x, qy = std::abs(p.y - c.y) - half.y;
        float outside = Vec2(std::max(qx, 0.f), std::max(qy, 0.f)).Length();
        return outside + std::min(std::max(qx, qy), 0.f) - r;
      },
      rect);
}

Shape Shape::Capsule(Vec2 a, Vec2 b, float radius) {
  Vec2 ab = b - a;
  float len2 = ab.Dot(ab);
  Rect bounds = Grow(BoundsOf({a, b}), radius);
  return Shape(
      [=](Vec2 p) {
        float t = len2 > 0 ? std::clamp((p - a).Dot(ab) / len2, 0.f, 1.f) : 0.f;
        return Vec2::Distance(p, a + ab * t) - radius;
      },
      bounds);
}

Shape Shape::Polygon(std::vector<Vec2> outline, std::vector<std::vector<Vec2>> holes) {
  if (outline.size() < 3) throw std::invalid_argument("Shape::Polygon: outline needs at least 3 points");
  Rect bounds = BoundsOf(outline);
  std::vector<std::vector<Vec2>> rings;
  rings.push_back(std::move(outline));
  for (auto& h : holes) {
    if (h.size() < 3) throw std::invalid_argument("Shape::Polygon: a hole needs at least 3 points");
    rings.push_back(std::move(h));
  }
  return Shape(
      [rings = std::move(rings)](Vec2 p) {
        float best = 1e30f;
        bool inside = false;
        for (const auto& ring : rings) {
          for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            Vec2 a = ring[j], b = ring[i];
            Vec2 e = b - a, w = p - a;
            float len2 = e.Dot(e);
            float t = len2 > 0 ? std::clamp(w.Dot(e) / len2, 0.f, 1.f) : 0.f;
            Vec2 d = w - e * t;
            best = std::min(best, d.Dot(d));
            // Even-odd crossing of a ray towards +x.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * e.x) inside = !inside;
          }
        }
        float dist = std::sqrt(best);
        return inside ? -dist : dist;
      },
      bounds);
}

Shape Shape::Offset(float amount) const {
  return Shape([f = distance_, amount](Vec2 p) { return f(p) - amount; }, Grow(bounds_, std::max(amount, 0.f)));
}

Shape Shape::Translated(Vec2 by) const {
  return Shape([f = distance_, by](Vec2 p) { return f(p - by); }, {bounds_.x + by.x, bounds_.y + by.y, bounds_.w, bounds_.h});
}

Shape Shape::Union(const Shape& other) const {
  return Shape([f = distance_, g = other.distance_](Vec2 p) { return std::min(f(p), g(p)); },
               UnionRect(bounds_, other.bounds_));
}

Shape Shape::Subtract(const Shape& other) const {
  return Shape([f = distance_, g = other.distance_](Vec2 p) { return std::max(f(p), -g(p)); }, bounds_);
}

Shape Shape::Intersect(const Shape& other) const {
  return Shape([f = distance_, g = other.distance_](Vec2 p) { return std::max(f(p), g(p)); },
               IntersectRect(bounds_, other.bounds_));
}

}  // namespace rt
