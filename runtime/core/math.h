// Small value types of the engine: vectors, colours, rectangles. World units are metres.
#pragma once
#include <algorithm>
#include <cmath>

namespace rt {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.f;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  // Exact comparison per component, with no tolerance: values reached by different arithmetic may
  // differ in the last bit.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float Dot(Vec2 o) const { return x * o.x + y * o.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  // Component by component, as a scale applies.
  static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  // Counter-clockwise rotation by an angle in degrees.
  Vec2 Rotated(float degrees) const {
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    // For example, (1, 0) turned by 90 degrees gives about (0, 1).
    return {c * x - s * y, s * x + c * y};
  }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected and lands at z = 0.
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static float Distance(Vec3 a, Vec3 b) {
    Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  }
  // t is not clamped: from 0 to 10, t = 1.5 gives 15.
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

// Linear RGBA, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  // Reads hex as 0xRRGGBB: 0xFF8000 gives r = 1, g = 128/255 (about 0.5) and b = 0. Bits above the
  // low 24 are ignored; alpha comes only from the parameter.
  static constexpr Color Rgb(unsigned hex, float alpha = 1) {
    return {((hex >> 16) & 0xFF) / 255.f, ((hex >> 8) & 0xFF) / 255.f, (hex & 0xFF) / 255.f, alpha};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  // White with zero alpha, so a Lerp between this and White changes the alpha alone.
  static constexpr Color Clear() { return {1, 1, 1, 0}; }
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  // All four edges are inside, so a point on the border shared by two adjoining rectangles is in
  // both.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
};

}  // namespace rt

namespace rt {

// 2D affine transform: p' = [a c; b d] p + (tx, ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  // Scales first, then rotates, then translates. With s = (2, 1), 90 degrees and t = (5, 0), the
  // point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
  static Affine2 Trs(Vec2 t, float degrees, Vec2 s) {
    float cs = std::cos(degrees * kDegToRad), sn = std::sin(degrees * kDegToRad);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  // The right operand applies first: (m * o).Apply(p) equals m.Apply(o.Apply(p)), so a parent's
  // transform goes on the left of its child's.
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, for directions and offsets, which have no position.
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // Inverts the 2x2 part, then carries the negated translation through it. Scale 2 with tx = 6
  // gives a = 0.5 and tx = -3, so 8 goes back to 1. A zero determinant, as from a scale of 0 on
  // one axis, has no inverse; the zero factor then sends finite points to the origin instead of
  // dividing by zero.
  Affine2 Inverse() const {
    float det = a * d - b * c;
    float inv = det != 0 ? 1.f / det : 0.f;
    Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
};

// The axis-aligned box around the rectangle r carried by m (around its four corners).
inline Rect TransformedBounds(const Affine2& m, Rect r) {
  // All four corners are needed because a rotation can make any of them the extreme one: a unit
  // square turned by 45 degrees gets a box about 1.414 wide and high.
  const Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}),
                           m.Apply({r.x, r.y + r.h})};
  float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
  for (Vec2 p : corners) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Where two rectangles overlap; no wider or higher than 0 where they do not meet.
constexpr Rect Intersection(Rect a, Rect b) {
  // {0, 0, 4, 4} and {3, 1, 5, 2} give x from 3 to 4 and y from 1 to 3, so {3, 1, 1, 2}. When they
  // are apart, x1 - x0 or y1 - y0 is negative and the size is held at 0.
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace rt
