/*
 * Turns collider settings into the convex pieces, circles and polygons, that the world builds
 * from. Boxes and capsules are computed from their scaled size, while circles, polygons and
 * compounds start from pieces at scale 1 that AppendScaled offsets and then scales. Polygon
 * outlines pass through SplitPolygon, whose cache is shared by the two classes that take them. A
 * shapeKey has to change with whatever BuildPieces reads; where that is a whole list, an edit
 * counter stands in for it.
 */
#include "runtime/physics/physics_colliders.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace rt {

namespace {

// Mirrored scales make sizes negative; boxes and capsules are symmetric, so the magnitudes give
// the same shape and keep AppendBox's corners counter-clockwise.
Vec2 Abs(Vec2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }

void AppendBox(Vec2 center, Vec2 halfSize, float degrees, std::vector<ColliderPiece>& out) {
  std::vector<Vec2> corners{{-halfSize.x, -halfSize.y}, {halfSize.x, -halfSize.y}, {halfSize.x, halfSize.y}, {-halfSize.x, halfSize.y}};
  // Turned around the box's own centre first and moved after; the other order would swing the box
  // around the origin.
  for (Vec2& c : corners) c = c.Rotated(degrees) + center;
  out.push_back(ColliderPiece::Polygon(corners));
}

// A capsule of full size (already scaled) whose round ends lie along `direction`.
void AppendCapsule(Vec2 center, Vec2 size, CapsuleDirection2D direction, std::vector<ColliderPiece>& out) {
  bool vertical = direction == CapsuleDirection2D::Vertical;
  float across = vertical ? size.x : size.y, along = vertical ? size.y : size.x;
  // A vertical 0.5 by 1 capsule gets radius 0.25 and a straight part of 0.5: a box 0.5 high with
  // circles 0.25 above and below the centre, 1 in total.
  float radius = across / 2, straight = std::max(0.f, along - across);
  // With no straight part the box would have no height, so a single circle stands for the shape.
  if (straight <= 0) {
    out.push_back(ColliderPiece::Circle(center, radius));
    return;
  }
  Vec2 axis = vertical ? Vec2{0, straight / 2} : Vec2{straight / 2, 0};
  AppendBox(center, vertical ? Vec2{radius, straight / 2} : Vec2{straight / 2, radius}, 0, out);
  out.push_back(ColliderPiece::Circle(center + axis, radius));
  out.push_back(ColliderPiece::Circle(center - axis, radius));
}

// Pieces built at scale 1, scaled into place (circles grow by the larger scale).
void AppendScaled(const std::vector<ColliderPiece>& pieces, Vec2 offset, Vec2 scale, std::vector<ColliderPiece>& out) {
  // A circle piece cannot become an ellipse, so uneven scales use the larger magnitude: scale (2,
  // -3) triples the radius.
  float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
  for (ColliderPiece p : pieces) {
    if (p.kind == ColliderPiece::Kind::Circle) {
      p.center = Vec2::Scale(p.center + offset, scale);
      p.radius *= radiusScale;
    } else {
      for (int i = 0; i < p.count; ++i) p.vertices[i] = Vec2::Scale(p.vertices[i] + offset, scale);
      // Mirroring one axis turns counter-clockwise corners clockwise. Mirroring both is a half
      // turn, the product is positive and the order stays.
      if (scale.x * scale.y < 0) std::reverse(p.vertices.begin(), p.vertices.begin() + p.count);  // keep the winding
    }
    out.push_back(p);
  }
}

// An edit counter in a float key, bit for bit.
float EditsKey(uint32_t edits) { return std::bit_cast<float>(edits); }

std::vector<ColliderPiece> PolygonPieces(const std::vector<std::vector<Vec2>>& parts) {
  std::vector<ColliderPiece> pieces;
  for (const auto& part : parts) pieces.push_back(ColliderPiece::Polygon(part));
  return pieces;
}

// The convex pieces of a simple polygon, split once per distinct outline for the process: levels
// repeat plate outlines (a capsule of one length is the same points in every level), and a
// scene load per level would split them all again. Thread-safe.
std::vector<ColliderPiece> SplitPolygon(const std::vector<Vec2>& points, const char* who) {
  constexpr size_t kMaxKept = 512;  // a few hundred kilobytes at most
  static std::mutex mutex;
  static std::map<std::vector<std::pair<float, float>>, std::vector<ColliderPiece>> kept;
  const auto finite = [](Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); };
  if (!std::all_of(points.begin(), points.end(), finite))  // no order on NaN keys: refused uncached
    return PolygonPieces(DecomposeConvex(ValidateSimplePolygon(points, who)));
  // The key is the exact corner sequence, so the same outline started at another corner or wound
  // the other way is a separate entry.
  std::vector<std::pair<float, float>> key;
  key.reserve(points.size());
  for (Vec2 p : points) key.emplace_back(p.x, p.y);
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = kept.find(key); it != kept.end()) return it->second;
  }
  // Splitting runs outside the lock so that other threads can look up meanwhile. Two threads may
  // split the same outline; emplace then keeps the first result. An invalid outline throws here
  // and is not stored.
  std::vector<ColliderPiece> pieces = PolygonPieces(DecomposeConvex(ValidateSimplePolygon(points, who)));
  std::lock_guard<std::mutex> lock(mutex);
  if (kept.size() >= kMaxKept) kept.clear();
  kept.emplace(std::move(key), pieces);
  return pieces;
}

}  // namespace

void CircleCollider2D::BuildPieces(Vec2 scale, std::vector<ColliderPiece>& out) const {
  AppendScaled({ColliderPiece::Circle({}, radius_)}, offset(), scale, out);
}

Collider2D::ShapeKey CircleCollider2D::shapeKey() const { return {offset().x, offset().y, radius_}; }

void BoxCollider2D::BuildPieces(Vec2 scale, std::vector<ColliderPiece>& out) const {
  // The offset keeps its sign, so a mirrored object carries the box to its other side, while the
  // size is made positive.
  AppendBox(Vec2::Scale(offset(), scale), Abs(Vec2::Scale(size_, scale)) / 2, 0, out);
}

Collider2D::ShapeKey BoxCollider2D::shapeKey() const { return {offset().x, offset().y, size_.x, size_.y}; }

void CapsuleCollider2D::BuildPieces(Vec2 scale, std::vector<ColliderPiece>& out) const {
  AppendCapsule(Vec2::Scale(offset(), scale), Abs(Vec2::Scale(size_, scale)), direction_, out);
}

Collider2D::ShapeKey CapsuleCollider2D::shapeKey() const {
  return {offset().x, offset().y, size_.x, size_.y, direction_ == CapsuleDirection2D::Vertical ? 1.f : 0.f};
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  // Splitting comes before any member changes: if it throws, the collider keeps its old points,
  // pieces and edit count.
  auto pieces = SplitPolygon(points, "PolygonCollider2D");
  points_ = std::move(points);
  convexPieces_ = std::move(pieces);
  ++edits_;
  ValuesChanged();
}

Collider2D::ShapeKey PolygonCollider2D::shapeKey() const { return {offset().x, offset().y, EditsKey(edits_)}; }

void PolygonCollider2D::BuildPieces(Vec2 scale, std::vector<ColliderPiece>& out) const {
  AppendScaled(convexPieces_, offset(), scale, out);
}

void CompoundCollider2D::AddCircle(Vec2 center, float radius) {
  parts_.push_back({ColliderPiece::Circle(center, radius)});
  ++edits_;
  ValuesChanged();
}

void CompoundCollider2D::AddBox(Vec2 center, Vec2 size, float degrees) {
  std::vector<ColliderPiece> pieces;
  // Rotation is baked in at scale 1, so a turned box under uneven scale becomes a parallelogram.
  AppendBox(center, Abs(size) / 2, degrees, pieces);
  parts_.push_back(std::move(pieces));
  ++edits_;
  ValuesChanged();
}

void CompoundCollider2D::AddCapsule(Vec2 center, Vec2 size, CapsuleDirection2D direction) {
  std::vector<ColliderPiece> pieces;
  AppendCapsule(center, Abs(size), direction, pieces);
  parts_.push_back(std::move(pieces));
  ++edits_;
  ValuesChanged();
}

void CompoundCollider2D::AddPolygon(const std::vector<Vec2>& points) {
  parts_.push_back(SplitPolygon(points, "CompoundCollider2D"));
  ++edits_;
  ValuesChanged();
}

void CompoundCollider2D::BuildPieces(Vec2 scale, std::vector<ColliderPiece>& out) const {
  for (const auto& part : parts_) AppendScaled(part, offset(), scale, out);
}

Collider2D::ShapeKey CompoundCollider2D::shapeKey() const { return {offset().x, offset().y, EditsKey(edits_)}; }

}  // namespace rt
