// The overlap queries of the physics world and its region watch.
#include "runtime/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

#include "runtime/physics/physics_world_state.h"

namespace rt {

// Works in two stages: Box2D's broad phase gathers fixtures near the query box, then each one on
// the mask is tested exactly. A collider made of several fixtures may hit several times, so the
// result is reduced to one entry per collider at the end.
void PhysicsWorld::CollectQuery(Vec2 center, float radius, bool point, uint32_t layerMask, std::vector<Collider2D*>& out) {
  SyncForQuery();
  struct Callback final : b2QueryCallback {
    // The list belongs to impl_ and is reused between queries to save allocations, so the last
    // query's fixtures must go first.
    explicit Callback(std::vector<b2Fixture*>& list) : found(list) { found.clear(); }
    std::vector<b2Fixture*>& found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      return true;
    }
  } callback(impl_->queryFound);
  // Widens the box by the margin so that rounding at its border loses no candidate; a negative
  // radius counts as zero here.
  float reach = (point ? 0.f : std::max(radius, 0.f)) + kQueryMargin;
  b2AABB box;
  box.lowerBound = ToB2(center - Vec2{reach, reach});
  box.upperBound = ToB2(center + Vec2{reach, reach});
  impl_->world.QueryAABB(&callback, box);

  b2Vec2 c = ToB2(center);
  for (b2Fixture* f : callback.found) {
    PhysicsColliderState* cs = Impl::StateOf(f);
    // The layer is a bit number: layer 3 passes when the mask has bit 8 set.
    if (!((layerMask >> cs->layer) & 1u)) continue;
    bool hit;
    if (point) {
      hit = f->TestPoint(c);
    } else {
      // Exact distance between the circle's centre and the shape's core (no polygon skin).
      b2DistanceInput in;
      in.proxyA.Set(&c, 1, 0);
      in.proxyB.Set(f->GetShape(), 0);
      in.transformA.SetIdentity();
      in.transformB = f->GetBody()->GetTransform();
      // Without radii b2Distance measures a circle shape from its centre point, so its radius is
      // added by hand below. A query of radius 1 meets a circle of radius 0.5 up to 1.5 between
      // centres.
      in.useRadii = false;
      b2SimplexCache cache;
      cache.count = 0;
      b2DistanceOutput result;
      b2Distance(&result, &cache, &in);
      float shapeRadius = f->GetType() == b2Shape::e_circle ? f->GetShape()->m_radius : 0.f;
      hit = result.distance <= radius + shapeRadius;
    }
    if (hit) out.push_back(cs->collider);
  }
  if (out.size() < 2) return;
  // Sorting by instance id puts repeats side by side, as std::unique needs, and gives an order
  // that does not depend on the broad phase.
  std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, uint32_t layerMask) {
  std::vector<Collider2D*> all;
  CollectQuery(point, 0, true, layerMask, all);
  // The front is the hit with the lowest instance id, not the nearest one.
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, uint32_t layerMask) {
  std::vector<Collider2D*> all;
  CollectQuery(point, 0, true, layerMask, all);
  return all;
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
  std::vector<Collider2D*> all;
  CollectQuery(center, radius, false, layerMask, all);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask) {
  std::vector<Collider2D*> all;
  CollectQuery(center, radius, false, layerMask, all);
  return all;
}

namespace {

// A box around an enabled body's fixtures on the mask's layers at the body's pose now: the
// broad phase's boxes, which every move of the body brings up to date (one step's sweep, the
// pose now included).
bool MaskBox(b2Body& body, uint32_t layerMask, b2AABB& box) {
  bool any = false;
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    if (!((layerMask >> reinterpret_cast<const PhysicsColliderState*>(f->GetUserData().pointer)->layer) & 1u)) continue;
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      const b2AABB& piece = f->GetAABB(child);
      // The first piece is copied because the box has no value to combine with yet. If nothing
      // matches, the box stays unset and the result is false.
      if (any)
        box.Combine(piece);
      else
        box = piece;
      any = true;
    }
  }
  return any;
}

}  // namespace

void PhysicsWorld::RegionWatch::Update(PhysicsWorld& world, const std::vector<Circle>& circles, uint32_t layerMask, std::vector<bool>& stale) {
  Mark(world, circles, layerMask, stale, false);
}

void PhysicsWorld::RegionWatch::UpdateKeptCircles(PhysicsWorld& world, const std::vector<Circle>& circles, uint32_t layerMask,
                                                  std::vector<bool>& stale) {
  Mark(world, circles, layerMask, stale, true);
}

// Flags are only raised here, so the caller clears an entry once it has redone that circle's
// query. Entries added by the resize start out stale.
void PhysicsWorld::RegionWatch::Mark(PhysicsWorld& world, const std::vector<Circle>& circles, uint32_t layerMask, std::vector<bool>& stale,
                                     bool circlesKept) {
  world.SyncForQuery();
  Impl& w = *world.impl_;
  stale.resize(circles.size(), true);
  auto boxNow = [&](b2Body& body, BodyPose& pose) {
    b2AABB box;
    if (!body.IsEnabled() || !MaskBox(body, layerMask, box)) return false;
    pose.position = FromB2(body.GetPosition());
    pose.angle = body.GetAngle();
    pose.box = {FromB2(box.lowerBound), FromB2(box.upperBound)};
    return true;
  };
  // Any of these differences makes the kept poses or circles useless, so the watch starts over
  // with all circles stale.
  if (world_ != &world || makeup_ != world.makeupRevision_ || mask_ != layerMask || circles_.size() != circles.size()) {
    world_ = &world;
    makeup_ = world.makeupRevision_;
    mask_ = layerMask;
    circles_ = circles;
    std::fill(stale.begin(), stale.end(), true);
    bodies_.clear();
    for (size_t k = 0; k < w.bodies.size(); ++k) {
      // The body's index is kept rather than a pointer; it is used again only while the make-up
      // revision is unchanged.
      BodyPose pose{k, {}, 0, {}};
      if (boxNow(*w.bodies[k]->body, pose)) bodies_.push_back(pose);
    }
    return;
  }
  for (size_t i = 0; !circlesKept && i < circles.size(); ++i)
    if (!(circles[i] == circles_[i])) {
      circles_[i] = circles[i];
      stale[i] = true;
    }
  // A body that moved may have come over a circle or left it: the circles its box met before
  // or meets now are marked. Queries only find what meets those boxes.
  sweeps_.clear();
  for (BodyPose& kept : bodies_) {
    b2Body& body = *w.bodies[kept.index]->body;
    // Exact comparison is intended: a resting body has identical values and is skipped without
    // computing its box.
    if (FromB2(body.GetPosition()) == kept.position && body.GetAngle() == kept.angle) continue;
    BodyPose now{kept.index, {}, 0, {}};
    boxNow(body, now);  // on the mask still: that takes a change of make-up
    // One box spans the old and new places. A move from x 0..1 to x 5..6 sweeps 0..6, so circles
    // in between are marked too, which costs only an extra query.
    sweeps_.push_back({{std::min(kept.box.lower.x, now.box.lower.x), std::min(kept.box.lower.y, now.box.lower.y)},
                       {std::max(kept.box.upper.x, now.box.upper.x), std::max(kept.box.upper.y, now.box.upper.y)}});
    kept = now;
  }
  if (sweeps_.empty()) return;
  for (size_t i = 0; i < circles_.size(); ++i) {
    if (stale[i]) continue;
    // This is the reach CollectQuery uses. A smaller one here could leave a circle unmarked
    // although its query result changed.
    const float reach = std::max(circles_[i].radius, 0.f) + kQueryMargin;
    const Vec2 c = circles_[i].center;
    for (const Box& swept : sweeps_)
      if (c.x + reach >= swept.lower.x && c.x - reach <= swept.upper.x && c.y + reach >= swept.lower.y && c.y - reach <= swept.upper.y) {
        stale[i] = true;
        break;
      }
  }
}

}  // namespace rt
