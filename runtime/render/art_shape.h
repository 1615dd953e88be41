// Shapes for the procedural art: outlines (circles, ellipses, rings, rounded rectangles,
// capsules, polygons) and their combinations, in image pixels (origin top-left, y down). A shape
// only describes the area; ArtImage turns it into anti-aliased coverage.
#pragma once
#include <memory>
#include <vector>

#include "runtime/core/math.h"

struct _cairo;  // the drawing library's context, used by ArtImage only

namespace rt {

class Shape {
 public:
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

  // Contains every point inside the shape.
  const Rect& bounds() const { return bounds_; }

  // ---- For ArtImage
  // Largest distance, in pixels, between a curve and the lines drawn for it: fine enough that a
  // circle's coverage adds up to its area.
  static constexpr double kCurveTolerance = 0.03;
  // The same for pictures only ever shown reduced (ArtImage::Edges::Coarse), where a tenth of a
  // pixel cannot be seen and the fewer lines are quicker to fill.
  static constexpr double kCoarseCurveTolerance = 0.1;
  // True when the shape is one outline that can be filled, stroked or clipped as a path.
  bool IsOutline() const;
  // Adds the outline's sub-paths to the context's path and sets its fill rule (IsOutline only).
  void TraceOutline(_cairo* cr) const;
  // True when the shape's area can be filled as one path: an outline, or a polygon grown (or a
  // convex one shrunk) by Offset.
  bool FillsAsPath() const;
  // Adds that path to the context's path and sets its fill rule (FillsAsPath only).
  void TraceFill(_cairo* cr) const;
  // For a polygon shrunk by Offset: adds the part of box outside it as one path, with its fill
  // rule; false for any other shape.
  bool TraceOutside(_cairo* cr, Rect box) const;
  // Adds the shape's boundary as loops that cross neither themselves nor each other, whose
  // even-odd fill is the shape (and, with another such shape's loops, the points in exactly one
  // of the two); false, adding nothing, for other shapes. Only checks when cr is null.
  bool TraceLoops(_cairo* cr) const;
  // For a one-ring polygon with its edge moved in: the polygon before the move, and how far.
  bool ShrunkPolygon(Shape* base, float* depth) const;
  // How coverage is composed onto a coverage mask: added (union), cut out, or kept only where
  // the shape is (intersection).
  enum class Compose { Add, Cut, Keep };
  // Composes the shape's coverage onto the alpha of cr's target.
  void ComposeCoverage(_cairo* cr, Compose how) const;
  // Draws the shape's coverage into the alpha of cr's target, which is clear: straight into it,
  // with no mask of its own for a combination.
  void DrawCoverageOnClear(_cairo* cr) const;

  struct Node;

 private:
  Shape(std::shared_ptr<const Node> node, Rect bounds) : node_(std::move(node)), bounds_(bounds) {}
  std::shared_ptr<const Node> node_;
  Rect bounds_;
};

}  // namespace rt
