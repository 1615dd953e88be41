#include "runtime/render/art_shape.h"

#include "runtime/render/art_pixels.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rt {

// A primitive outline, or a combination of two shapes. Offsets and moves are applied to the
// primitives when a shape is made, so drawing only meets plain outlines and combinations.
struct Shape::Node {
  enum class Kind { Circle, Ellipse, Ring, RoundedRect, Capsule, Polygon, Union, Subtract, Intersect };
  Kind kind = Kind::Circle;
  Vec2 a, b;         // centre (a) and ellipse radii (b); rectangle corner (a) and size (b); capsule ends
  float radius = 0;  // circle, ring, capsule, rectangle corners
  float thickness = 0;  // ring
  float grow = 0;       // polygon: how far its edge is moved out (negative: in)
  std::vector<std::vector<Vec2>> rings;  // polygon outline and holes
  std::shared_ptr<const Node> left, right;

  bool combination() const { return kind == Kind::Union || kind == Kind::Subtract || kind == Kind::Intersect; }
};

namespace {

using Node = Shape::Node;
using NodePtr = std::shared_ptr<const Node>;

Rect Grow(Rect r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

Rect UnionRect(Rect a, Rect b) {
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect BoundsOf(const std::vector<Vec2>& points) {
  float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
  for (Vec2 p : points) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

NodePtr Combine(Node::Kind kind, NodePtr left, NodePtr right) {
  auto n = std::make_shared<Node>();
  n->kind = kind;
  n->left = std::move(left);
  n->right = std::move(right);
  return n;
}

// Moving every edge out by d is exact on the primitives (a rounded corner grows with the edge; a
// sharp corner moved out rounds off) and distributes over union, difference and intersection.
NodePtr OffsetNode(const NodePtr& node, float d) {
  auto n = std::make_shared<Node>(*node);
  switch (n->kind) {
    case Node::Kind::Circle:
    case Node::Kind::Capsule: n->radius += d; break;
    case Node::Kind::Ellipse: n->b += Vec2(d, d); break;
    case Node::Kind::Ring: n->thickness += 2 * d; break;
    case Node::Kind::RoundedRect:
      n->a -= Vec2(d, d), n->b += Vec2(2 * d, 2 * d);
      n->radius = std::max(0.f, n->radius + d);
      break;
    case Node::Kind::Polygon: n->grow += d; break;
    case Node::Kind::Union:
    case Node::Kind::Intersect:
      n->left = OffsetNode(node->left, d), n->right = OffsetNode(node->right, d);
      break;
    case Node::Kind::Subtract:  // the cut-out shrinks as the rest grows
      n->left = OffsetNode(node->left, d), n->right = OffsetNode(node->right, -d);
      break;
  }
  return n;
}

NodePtr MoveNode(const NodePtr& node, Vec2 by) {
  auto n = std::make_shared<Node>(*node);
  if (n->combination()) {
    n->left = MoveNode(node->left, by), n->right = MoveNode(node->right, by);
  } else if (n->kind == Node::Kind::Polygon) {
    for (auto& ring : n->rings)
      for (Vec2& p : ring) p += by;
  } else {
    n->a += by;
    if (n->kind == Node::Kind::Capsule) n->b += by;
  }
  return n;
}

void TraceRing(cairo_t* cr, const std::vector<Vec2>& ring) {
  cairo_move_to(cr, ring[0].x, ring[0].y);
  for (size_t i = 1; i < ring.size(); ++i) cairo_line_to(cr, ring[i].x, ring[i].y);
  cairo_close_path(cr);
}

// Twice the ring's signed area in image pixels: positive when it turns the way arcs do.
float TwiceArea(const std::vector<Vec2>& ring) {
  float area = 0;
  for (size_t i = 0; i < ring.size(); ++i) area += ring[i].x * ring[(i + 1) % ring.size()].y - ring[(i + 1) % ring.size()].x * ring[i].y;
  return area;
}

// Adds the ring turned the way arcs do (withArcs) or the other way.
void TraceTurned(cairo_t* cr, const std::vector<Vec2>& ring, bool withArcs) {
  if ((TwiceArea(ring) >= 0) == withArcs) {
    TraceRing(cr, ring);
  } else {
    TraceRing(cr, std::vector<Vec2>(ring.rbegin(), ring.rend()));
  }
}

// A convex ring moved in by d: each edge moved in along its normal, corners where the moved edges
// meet. Exact for a convex outline, whose corners all point out; false when the outline is not
// convex or an edge would vanish.
bool InsetConvex(const std::vector<Vec2>& ring, float d, std::vector<Vec2>& out) {
  const size_t n = ring.size();
  const float area = TwiceArea(ring);
  if (area == 0) return false;
  const float turn = area > 0 ? 1.f : -1.f;  // which side is inside
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
    const Vec2 u = b - a, v = c - b;
    if ((u.x * v.y - u.y * v.x) * turn < 0) return false;  // a corner pointing in
  }
  out.assign(n, {});
  // The line of edge i (from ring[i] to ring[i + 1]) moved in: point p and direction e.
  auto moved = [&](size_t i, Vec2& p, Vec2& e) {
    const Vec2 a = ring[i], b = ring[(i + 1) % n];
    e = b - a;
    const float len = e.Length();
    if (len <= 0) return false;
    p = a + Vec2(-e.y, e.x) * (turn * d / len);
    return true;
  };
  for (size_t i = 0; i < n; ++i) {
    Vec2 p0, e0, p1, e1;
    if (!moved((i + n - 1) % n, p0, e0) || !moved(i, p1, e1)) return false;
    const float den = e0.x * e1.y - e0.y * e1.x;
    if (std::abs(den) < 1e-6f * e0.Length() * e1.Length()) {
      out[i] = p1;  // edges in line
    } else {
      const Vec2 w = p1 - p0;
      out[i] = p0 + e0 * ((w.x * e1.y - w.y * e1.x) / den);
    }
  }
  for (size_t i = 0; i < n; ++i)
    if ((out[(i + 1) % n] - out[i]).Dot(ring[(i + 1) % n] - ring[i]) <= 0) return false;  // an edge vanished
  return true;
}

void TraceCircle(cairo_t* cr, Vec2 c, float r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

// Adds a primitive's outline; nothing when it has shrunk away.
void TracePrimitive(cairo_t* cr, const Node& n) {
  switch (n.kind) {
    case Node::Kind::Circle:
      if (n.radius > 0) TraceCircle(cr, n.a, n.radius);
      break;
    case Node::Kind::Ellipse:
      if (n.b.x > 0 && n.b.y > 0) {
        cairo_save(cr);
        cairo_translate(cr, n.a.x, n.a.y);
        cairo_scale(cr, n.b.x, n.b.y);
        TraceCircle(cr, {0, 0}, 1);
        cairo_restore(cr);
      }
      break;
    case Node::Kind::Ring: {
      const float outer = n.radius + n.thickness / 2, inner = n.radius - n.thickness / 2;
      if (n.thickness <= 0 || outer <= 0) break;
      TraceCircle(cr, n.a, outer);
      if (inner > 0) TraceCircle(cr, n.a, inner);
      break;
    }
    case Node::Kind::RoundedRect: {
      const float w = n.b.x, h = n.b.y;
      if (w <= 0 || h <= 0) break;
      const float r = std::min(n.radius, std::min(w, h) / 2), x0 = n.a.x, y0 = n.a.y;
      cairo_new_sub_path(cr);
      if (r <= 0) {
        cairo_rectangle(cr, x0, y0, w, h);
        break;
      }
      cairo_arc(cr, x0 + w - r, y0 + r, r, -M_PI / 2, 0);
      cairo_arc(cr, x0 + w - r, y0 + h - r, r, 0, M_PI / 2);
      cairo_arc(cr, x0 + r, y0 + h - r, r, M_PI / 2, M_PI);
      cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
      cairo_close_path(cr);
      break;
    }
    case Node::Kind::Capsule: {
      if (n.radius <= 0) break;
      const Vec2 ab = n.b - n.a;
      if (ab.Dot(ab) <= 0) {
        TraceCircle(cr, n.a, n.radius);
        break;
      }
      // Half circles around each end, joined by the two sides: right at any angle.
      const double angle = std::atan2(ab.y, ab.x);
      cairo_new_sub_path(cr);
      cairo_arc(cr, n.b.x, n.b.y, n.radius, angle - M_PI / 2, angle + M_PI / 2);
      cairo_arc(cr, n.a.x, n.a.y, n.radius, angle + M_PI / 2, angle + 3 * M_PI / 2);
      cairo_close_path(cr);
      break;
    }
    case Node::Kind::Polygon:
      for (const auto& ring : n.rings) TraceRing(cr, ring);
      break;
    default:
      break;
  }
}

cairo_operator_t OperatorOf(Shape::Compose how) {
  switch (how) {
    case Shape::Compose::Add: return CAIRO_OPERATOR_OVER;
    case Shape::Compose::Cut: return CAIRO_OPERATOR_DEST_OUT;
    case Shape::Compose::Keep: return CAIRO_OPERATOR_DEST_IN;
  }
  return CAIRO_OPERATOR_OVER;
}

bool IsOutlineNode(const Node& n) { return !n.combination() && !(n.kind == Node::Kind::Polygon && n.grow != 0); }

// A one-ring polygon shrunk by Offset whose moved-in ring is exact (InsetConvex).
bool InsetsExactly(const Node& n) {
  std::vector<Vec2> inset;
  return n.kind == Node::Kind::Polygon && n.rings.size() == 1 && n.grow < 0 && InsetConvex(n.rings[0], -n.grow, inset);
}

// Adds a capsule of `radius` along every edge of the ring: the points within it of the edge.
void TraceEdgeCapsules(cairo_t* cr, const std::vector<Vec2>& ring, float radius) {
  Node capsule;
  capsule.kind = Node::Kind::Capsule;
  capsule.radius = radius;
  for (size_t i = 0; i < ring.size(); ++i) {
    capsule.a = ring[i], capsule.b = ring[(i + 1) % ring.size()];
    TracePrimitive(cr, capsule);
  }
}

// A one-ring polygon with a moved edge, as a path whose non-zero fill is its area: grown, the
// polygon and a capsule along every edge (the points within the growth of its edge); shrunk, the
// convex polygon's moved-in ring. False when the shape needs a coverage mask of its own.
bool TraceMovedPolygon(cairo_t* cr, const Node& n) {
  if (n.kind != Node::Kind::Polygon || n.rings.size() != 1 || n.grow == 0) return false;
  const std::vector<Vec2>& ring = n.rings[0];
  if (n.grow < 0) {
    std::vector<Vec2> inset;
    if (!InsetConvex(ring, -n.grow, inset)) return false;
    TraceTurned(cr, inset, true);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    return true;
  }
  // Every sub-path turns the way the arcs do, so the windings add up and overlaps stay filled.
  TraceTurned(cr, ring, true);
  TraceEdgeCapsules(cr, ring, n.grow);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  return true;
}

// The part of box outside a one-ring polygon with its edge moved in, as a path whose non-zero
// fill is that part: the box, the polygon turned the other way, a capsule along every edge.
bool TraceOutsideShrunkPolygon(cairo_t* cr, const Node& n, Rect box) {
  if (n.kind != Node::Kind::Polygon || n.rings.size() != 1 || n.grow >= 0) return false;
  const std::vector<Vec2>& ring = n.rings[0];
  TraceRing(cr, {{box.x, box.y}, {box.x + box.w, box.y}, {box.x + box.w, box.y + box.h}, {box.x, box.y + box.h}});
  TraceTurned(cr, ring, false);
  TraceEdgeCapsules(cr, ring, -n.grow);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  return true;
}

float DistanceToRing(const std::vector<Vec2>& ring, Vec2 p) {
  float best = 1e30f;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vec2 a = ring[i], ab = ring[(i + 1) % ring.size()] - a;
    const float len2 = ab.Dot(ab), t = len2 > 0 ? std::clamp((p - a).Dot(ab) / len2, 0.f, 1.f) : 0.f;
    best = std::min(best, Vec2::Distance(p, a + ab * t));
  }
  return best;
}

bool InsideRing(const std::vector<Vec2>& ring, Vec2 p) {
  bool inside = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
        p.x < ring[j].x + (ring[i].x - ring[j].x) * (p.y - ring[j].y) / (ring[i].y - ring[j].y))
      inside = !inside;
  return inside;
}

// A one-ring polygon, its edge moved or not, less circles apart from each other and clear inside
// it beyond the moved band (a plate and its holes): the polygon's path turned the way of the arcs,
// the circles the other way, filled by the non-zero rule. Only checks when cr is null; false for
// any other shape.
bool TracePolygonLessCircles(cairo_t* cr, const Node& n) {
  std::vector<const Node*> circles;
  const Node* base = &n;
  while (base->kind == Node::Kind::Subtract) {
    if (base->right->kind != Node::Kind::Circle) return false;
    if (base->right->radius > 0) circles.push_back(base->right.get());
    base = base->left.get();
  }
  if (base == &n || base->kind != Node::Kind::Polygon || base->rings.size() != 1) return false;
  const std::vector<Vec2>& ring = base->rings[0];
  constexpr float kClear = 1;  // pixels between a circle and the band or another circle
  for (size_t i = 0; i < circles.size(); ++i) {
    const Node& c = *circles[i];
    if (!InsideRing(ring, c.a) || DistanceToRing(ring, c.a) < c.radius + std::abs(base->grow) + kClear) return false;
    for (size_t j = 0; j < i; ++j)
      if (Vec2::Distance(c.a, circles[j]->a) < c.radius + circles[j]->radius + kClear) return false;
  }
  std::vector<Vec2> inset;
  if (base->grow < 0 && !InsetConvex(ring, -base->grow, inset)) return false;
  if (!cr) return true;
  if (base->grow > 0) {
    TraceMovedPolygon(cr, *base);
  } else {
    TraceTurned(cr, base->grow < 0 ? inset : ring, true);
  }
  for (const Node* c : circles) {
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, c->a.x, c->a.y, c->radius, 0, -2 * M_PI);
    cairo_close_path(cr);
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  return true;
}

// Adds the shape as sub-paths turning the way arcs do (holes the other way), whose non-zero
// winding is the shape and nowhere negative: two such paths added up fill their union. Only
// checks when cr is null; false for any other shape.
bool TraceWinding(cairo_t* cr, const Node& n) {
  switch (n.kind) {
    case Node::Kind::Circle:
    case Node::Kind::Ellipse:
    case Node::Kind::Capsule:
    case Node::Kind::RoundedRect:
      if (cr) TracePrimitive(cr, n);
      return true;
    case Node::Kind::Ring: {
      const float outer = n.radius + n.thickness / 2, inner = n.radius - n.thickness / 2;
      if (!cr || n.thickness <= 0 || outer <= 0) return true;
      TraceCircle(cr, n.a, outer);
      if (inner > 0) {
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, n.a.x, n.a.y, inner, 0, -2 * M_PI);
        cairo_close_path(cr);
      }
      return true;
    }
    case Node::Kind::Polygon:
      if (n.rings.size() != 1) return false;
      if (n.grow == 0) {
        if (cr) TraceTurned(cr, n.rings[0], true);
        return true;
      }
      if (n.grow < 0 && !cr) return InsetsExactly(n);
      return !cr || TraceMovedPolygon(cr, n);
    case Node::Kind::Union:
      return TraceWinding(cr, *n.left) && TraceWinding(cr, *n.right);
    case Node::Kind::Subtract:
      return TracePolygonLessCircles(cr, n);
    default:
      return false;
  }
}

// A union of shapes that trace by winding, as one path (checks only when cr is null).
bool TraceUnion(cairo_t* cr, const Node& n) {
  if (n.kind != Node::Kind::Union || !TraceWinding(nullptr, n)) return false;
  if (!cr) return true;
  TraceWinding(cr, n);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  return true;
}

// True when the shape's path is loops crossing neither themselves nor each other, so that its
// even-odd fill is the shape and the even-odd fill of it and another such path is the points in
// exactly one of the two.
bool TracesAsLoops(const Node& n) {
  if (IsOutlineNode(n)) return true;  // user polygons are taken to be simple
  if (n.kind == Node::Kind::Polygon) return InsetsExactly(n);
  if (n.kind != Node::Kind::Subtract || !TracePolygonLessCircles(nullptr, n)) return false;
  const Node* base = &n;
  while (base->kind == Node::Kind::Subtract) base = base->left.get();
  return base->grow <= 0;  // a grown polygon's path overlaps itself
}

// Adds the shape's area as one path and sets its fill rule; false when it is not one path.
bool TraceFillNode(cairo_t* cr, const Node& n) {
  if (IsOutlineNode(n)) {
    TracePrimitive(cr, n);
    cairo_set_fill_rule(cr, n.kind == Node::Kind::Ring || n.kind == Node::Kind::Polygon ? CAIRO_FILL_RULE_EVEN_ODD
                                                                                        : CAIRO_FILL_RULE_WINDING);
    return true;
  }
  return TraceMovedPolygon(cr, n) || TracePolygonLessCircles(cr, n) || TraceUnion(cr, n);
}

bool FillsAsPathNode(const Node& n) {
  return IsOutlineNode(n) || TraceUnion(nullptr, n) || TracePolygonLessCircles(nullptr, n) ||
         (n.kind == Node::Kind::Polygon && n.rings.size() == 1 && n.grow > 0) || InsetsExactly(n);
}

void ComposeNode(cairo_t* cr, const Node& n, Rect bounds, Shape::Compose how);
void DrawCoverage(cairo_t* cr, const Node& n, Rect bounds);

// The first part of a combination lands on a clear mask, so it is drawn straight into it.
void DrawFirst(cairo_t* cr, const Node& n, Rect bounds) {
  if (FillsAsPathNode(n)) {
    ComposeNode(cr, n, bounds, Shape::Compose::Add);
  } else {
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_new_path(cr);
    DrawCoverage(cr, n, bounds);
  }
}

// Draws a combination, or a polygon with a moved edge, as coverage into the alpha of cr's target.
void DrawCoverage(cairo_t* cr, const Node& n, Rect bounds) {
  switch (n.kind) {
    case Node::Kind::Polygon: {
      for (const auto& ring : n.rings) TraceRing(cr, ring);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_fill_preserve(cr);
      // The band within |grow| of the edge, with round corners, added or cut.
      cairo_set_line_width(cr, 2 * std::abs(n.grow));
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_operator(cr, n.grow > 0 ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_DEST_OUT);
      cairo_stroke(cr);
      break;
    }
    case Node::Kind::Union:
      DrawFirst(cr, *n.left, bounds);
      ComposeNode(cr, *n.right, bounds, Shape::Compose::Add);
      break;
    case Node::Kind::Subtract:
      DrawFirst(cr, *n.left, bounds);
      ComposeNode(cr, *n.right, bounds, Shape::Compose::Cut);
      break;
    case Node::Kind::Intersect:
      DrawFirst(cr, *n.left, bounds);
      ComposeNode(cr, *n.right, bounds, Shape::Compose::Keep);
      break;
    default:
      break;
  }
}

void ComposeNode(cairo_t* cr, const Node& n, Rect bounds, Shape::Compose how) {
  cairo_set_operator(cr, OperatorOf(how));
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_new_path(cr);
  if (TraceFillNode(cr, n)) {
    cairo_fill(cr);
    return;
  }
  // A mask of its own over the part of the target the shape can reach.
  double cx0, cy0, cx1, cy1;
  cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
  const Rect reach = Intersection(Grow(bounds, 2), {float(cx0), float(cy0), float(cx1 - cx0), float(cy1 - cy0)});
  const int x0 = int(std::floor(reach.x)), y0 = int(std::floor(reach.y));
  const int w = int(std::ceil(reach.x + reach.w)) - x0, h = int(std::ceil(reach.y + reach.h)) - y0;
  if (w <= 0 || h <= 0) {
    if (how == Shape::Compose::Keep) {  // nothing of the shape falls here: nothing is kept
      cairo_set_source_rgba(cr, 0, 0, 0, 0);
      cairo_paint(cr);
    }
    return;
  }
  cairo_surface_t* mask = NewArtSurface(CAIRO_FORMAT_A8, w, h);
  cairo_surface_set_device_offset(mask, -x0, -y0);
  cairo_t* mc = cairo_create(mask);
  cairo_set_tolerance(mc, Shape::kCurveTolerance);
  DrawCoverage(mc, n, bounds);
  cairo_destroy(mc);
  cairo_set_source_surface(cr, mask, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(mask);
}


}  // namespace

Shape Shape::Circle(Vec2 center, float radius) {
  auto n = std::make_shared<Node>();
  n->kind = Node::Kind::Circle;
  n->a = center, n->radius = radius;
  return Shape(n, {center.x - radius, center.y - radius, 2 * radius, 2 * radius});
}

Shape Shape::Ellipse(Vec2 center, Vec2 radii) {
  auto n = std::make_shared<Node>();
  n->kind = Node::Kind::Ellipse;
  n->a = center, n->b = radii;
  return Shape(n, {center.x - radii.x, center.y - radii.y, 2 * radii.x, 2 * radii.y});
}

Shape Shape::Ring(Vec2 center, float radius, float thickness) {
  auto n = std::make_shared<Node>();
  n->kind = Node::Kind::Ring;
  n->a = center, n->radius = radius, n->thickness = thickness;
  const float outer = radius + thickness / 2;
  return Shape(n, {center.x - outer, center.y - outer, 2 * outer, 2 * outer});
}

Shape Shape::RoundedRect(Rect rect, float cornerRadius) {
  auto n = std::make_shared<Node>();
  n->kind = Node::Kind::RoundedRect;
  n->a = {rect.x, rect.y}, n->b = {rect.w, rect.h};
  n->radius = std::clamp(cornerRadius, 0.f, std::max(0.f, std::min(rect.w, rect.h) / 2));
  return Shape(n, rect);
}

Shape Shape::Capsule(Vec2 a, Vec2 b, float radius) {
  auto n = std::make_shared<Node>();
  n->kind = Node::Kind::Capsule;
  n->a = a, n->b = b, n->radius = radius;
  return Shape(n, Grow(BoundsOf({a, b}), radius));
}

Shape Shape::Polygon(std::vector<Vec2> outline, std::vector<std::vector<Vec2>> holes) {
  if (outline.size() < 3) throw std::invalid_argument("Shape::Polygon: outline needs at least 3 points");
  auto n = std::make_shared<Node>();
  n->kind = Node::Kind::Polygon;
  const Rect bounds = BoundsOf(outline);
  n->rings.push_back(std::move(outline));
  for (auto& h : holes) {
    if (h.size() < 3) throw std::invalid_argument("Shape::Polygon: a hole needs at least 3 points");
    n->rings.push_back(std::move(h));
  }
  return Shape(n, bounds);
}

Shape Shape::Offset(float amount) const { return Shape(OffsetNode(node_, amount), Grow(bounds_, std::max(amount, 0.f))); }

Shape Shape::Translated(Vec2 by) const {
  return Shape(MoveNode(node_, by), {bounds_.x + by.x, bounds_.y + by.y, bounds_.w, bounds_.h});
}

Shape Shape::Union(const Shape& other) const {
  return Shape(Combine(Node::Kind::Union, node_, other.node_), UnionRect(bounds_, other.bounds_));
}

Shape Shape::Subtract(const Shape& other) const { return Shape(Combine(Node::Kind::Subtract, node_, other.node_), bounds_); }

Shape Shape::Intersect(const Shape& other) const {
  return Shape(Combine(Node::Kind::Intersect, node_, other.node_), Intersection(bounds_, other.bounds_));
}

bool Shape::IsOutline() const { return IsOutlineNode(*node_); }

void Shape::TraceOutline(cairo_t* cr) const {
  TracePrimitive(cr, *node_);
  const bool evenOdd = node_->kind == Node::Kind::Ring || node_->kind == Node::Kind::Polygon;
  cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
}

bool Shape::FillsAsPath() const { return FillsAsPathNode(*node_); }

void Shape::TraceFill(cairo_t* cr) const {
  if (!TraceFillNode(cr, *node_)) throw std::logic_error("Shape::TraceFill: the shape is not one path");
}

bool Shape::TraceOutside(cairo_t* cr, Rect box) const { return TraceOutsideShrunkPolygon(cr, *node_, box); }

bool Shape::TraceLoops(cairo_t* cr) const {
  if (!TracesAsLoops(*node_)) return false;
  if (!cr) return true;
  TraceFillNode(cr, *node_);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  return true;
}

bool Shape::ShrunkPolygon(Shape* base, float* depth) const {
  if (node_->kind != Node::Kind::Polygon || node_->rings.size() != 1 || node_->grow >= 0) return false;
  auto unmoved = std::make_shared<Node>(*node_);
  unmoved->grow = 0;
  *base = Shape(unmoved, bounds_);
  *depth = -node_->grow;
  return true;
}

void Shape::ComposeCoverage(cairo_t* cr, Compose how) const { ComposeNode(cr, *node_, bounds_, how); }

void Shape::DrawCoverageOnClear(cairo_t* cr) const { DrawFirst(cr, *node_, bounds_); }

}  // namespace rt
