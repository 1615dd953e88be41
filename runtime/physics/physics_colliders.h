// The concrete 2D collider shapes: circle, box, capsule, simple polygon and a compound of several.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/physics/physics_collider.h"

namespace rt {

enum class CapsuleDirection2D { Vertical, Horizontal };

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }  // metres, scaled by the larger of the object's x and y scale
  void SetRadius(float radius) { Change(radius_, radius); }
  void BuildPieces(Vec2 scale, std::vector<ColliderPiece>& out) const override;
  ShapeKey shapeKey() const override;

 private:
  float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }  // full width and height, metres
  void SetSize(Vec2 size) { Change(size_, size); }
  void BuildPieces(Vec2 scale, std::vector<ColliderPiece>& out) const override;
  ShapeKey shapeKey() const override;

 private:
  Vec2 size_{1, 1};
};

// A rectangle with round ends: the ends' diameter is the smaller side of size.
class CapsuleCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }  // full width and height, metres
  void SetSize(Vec2 size) { Change(size_, size); }
  // Along which side the ends are round.
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D direction) { Change(direction_, direction); }
  void BuildPieces(Vec2 scale, std::vector<ColliderPiece>& out) const override;
  ShapeKey shapeKey() const override;

 private:
  Vec2 size_{0.5f, 1};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

// Any simple polygon, concave included; split into convex pieces when its points are set.
class PolygonCollider2D : public Collider2D {
 public:
  // Corners in the object's own coordinates, either winding. Throws std::invalid_argument for a
  // degenerate polygon (under 3 corners, repeated corners, no area, crossing edges).
  void SetPoints(std::vector<Vec2> points);
  const std::vector<Vec2>& points() const { return points_; }
  void BuildPieces(Vec2 scale, std::vector<ColliderPiece>& out) const override;
  ShapeKey shapeKey() const override;

 private:
  std::vector<Vec2> points_;
  std::vector<ColliderPiece> convexPieces_;  // at scale 1, before the offset
  uint32_t edits_ = 0;                       // raised by every SetPoints
};

// Several shapes acting as one collider: one trigger entry, one query result, one tag.
class CompoundCollider2D : public Collider2D {
 public:
  void AddCircle(Vec2 center, float radius);
  void AddBox(Vec2 center, Vec2 size, float degrees = 0);
  void AddCapsule(Vec2 center, Vec2 size, CapsuleDirection2D direction);
  // Throws std::invalid_argument for a degenerate polygon, like PolygonCollider2D.
  void AddPolygon(const std::vector<Vec2>& points);
  void Clear() {
    parts_.clear();
    ++edits_;
    ValuesChanged();
  }
  size_t shapeCount() const { return parts_.size(); }
  void BuildPieces(Vec2 scale, std::vector<ColliderPiece>& out) const override;
  ShapeKey shapeKey() const override;

 private:
  // Every shape kept as its pieces at scale 1, around the object's origin.
  std::vector<std::vector<ColliderPiece>> parts_;
  uint32_t edits_ = 0;  // raised by every change of the shapes
};

}  // namespace rt
