// Signed-distance shapes for the procedural art rasteriser. Coordinates are image pixels
// (origin top-left, y down); Distance is negative inside, positive outside, in pixels.
#pragma once
#include <functional>
#include <vector>

#include "runtime/core/math.h"

namespace rt {

class Shape {
 public:
  using DistanceFn = std::function<float(Vec2)>;
  // bounds must contain every point with a negative distance.
  Shape(DistanceFn distance, Rect bounds) : distance_(std::move(distance)), bounds_(bounds) {}

  float Distance(Vec2 p) const { return distance_(p); }
  const Rect& bounds() const { return bounds_; }

  // ---- Primitives
  static Shape Circle(Vec2 center, float radius);
  static Shape Ellipse(Vec2 center, Vec2 radii);
  // A band of the given thickness centred on the circle of radius.
  static Shape Ring(Vec2 center, float radius, float thickness);
  static Shape RoundedRect(Rect rect, float cornerRadius);
  // A segment from a to b thickened by radius (a pill when horizontal).
  static Shape Capsule(Vec2 a, Vec2 b, float radius);
  // Filled polygon (any winding) with optional holes; inside is decided by the even-odd rule.
  static Shape Polygon(std::vector<Vec2> outline, std::vector<std::vector<Vec2>> holes = {});

  // ---- Combinations
  // Grown outward by amount pixels (negative shrinks); corners round off.
  Shape Offset(float amount) const;
  Shape Translated(Vec2 by) const;
  Shape Union(const Shape& other) const;
  Shape Subtract(const Shape& other) const;
  Shape Intersect(const Shape& other) const;

 private:
  DistanceFn distance_;
  Rect bounds_;
};

}  // namespace rt
