/*
 * Keeps the parent and child links of the scene tree and derives world poses by walking up the
 * parents on each call, with no cache. Pose setters and SetParent notify watchers through Notify,
 * which goes down only into branches whose watchedBelow_ is above zero. That count covers a node
 * and its whole subtree, so attaching, detaching, Watch and Unwatch must each adjust it on every
 * node above.
 */
#include "runtime/core/transform.h"

#include <algorithm>

#include "runtime/core/game_object.h"

namespace rt {

const std::string& Transform::name() const { return owner_.name; }
const std::shared_ptr<const void>& Transform::lifeToken() const { return owner_.lifeToken(); }

Transform* Transform::GetChild(size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  s.push_back(this);
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // The clamp uses the size after the erase: with three siblings, index 5 becomes 2, the last
  // place.
  s.insert(s.begin() + std::clamp<std::ptrdiff_t>(index, 0, std::ptrdiff_t(s.size())), this);
}

void Transform::SetAsFirstSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  s.insert(s.begin(), this);
}

// Takes one path segment per pass, and the first child with that name wins. For "a/b" it finds a
// among the children, then b among the children of a.
Transform* Transform::Find(const std::string& path) const {
  const Transform* node = this;
  size_t start = 0;
  while (node && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : node->children_)
      if (c->name() == part) {
        next = c;
        break;
      }
    node = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(node == this ? nullptr : node);
}

// A node counts as a child of itself, which SetParent's check against cycles allows for.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  // Must run while parent_ is still set, so the nodes above stop counting this subtree's watchers.
  if (watchedBelow_ > 0) parent_->AddWatchedBelow(-watchedBelow_);
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  parent_ = nullptr;
}

void Transform::Watch(TransformWatcher& watcher) {
  watchers_.push_back(&watcher);
  AddWatchedBelow(1);
}

void Transform::Unwatch(TransformWatcher& watcher) {
  auto it = std::find(watchers_.begin(), watchers_.end(), &watcher);
  // An unknown watcher leaves the counts untouched.
  if (it == watchers_.end()) return;
  watchers_.erase(it);
  AddWatchedBelow(-1);
}

void Transform::AddWatchedBelow(int count) {
  for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ += count;
}

void Transform::Notify(bool reparented) {
  for (TransformWatcher* w : watchers_) w->OnTransformChanged(reparented);
  for (Transform* c : children_)
    if (c->watchedBelow_ > 0) c->Notify(reparented);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // World values and active state depend on the old parents, so they are read before the detach.
  Vec3 worldPos = position();
  float worldRot = rotation();
  Vec3 worldScale = lossyScale();
  bool wasActive = owner_.activeInHierarchy();
  DetachFromParent();
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    if (watchedBelow_ > 0) parent->AddWatchedBelow(watchedBelow_);
  }
  // Watchers hear of the move before the world pose is restored; the three setters below then each
  // notify again with reparented false.
  if (watchedBelow_ > 0) Notify(true);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent ? parent->lossyScale() : Vec3::One();
    // Divides out the new parent's scale: world 6 under a parent of 2 gives local 3. An axis where
    // the parent's scale is 0 gets 0 instead of a division by zero.
    SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                   ps.z != 0 ? worldScale.z / ps.z : 0});
  }
  if (wasActive != owner_.activeInHierarchy()) owner_.RefreshTree();
}

Affine2 Transform::localToWorld() const {
  Affine2 m = localMatrix();
  // Each parent's matrix goes on the left, so the node's own transform applies first and the
  // root's last.
  for (const Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Vec3 Transform::position() const {
  Affine2 m = localToWorld();
  float z = localPosition_.z;
  // Depth is a plain sum up the chain, unaffected by scale or rotation; SetPosition subtracts the
  // same sum.
  for (const Transform* p = parent_; p; p = p->parent_) z += p->localPosition_.z;
  return {m.tx, m.ty, z};
}

void Transform::SetPosition(Vec3 world) {
  float parentZ = 0;
  for (const Transform* p = parent_; p; p = p->parent_) parentZ += p->localPosition_.z;
  Vec2 local = parent_ ? parent_->localToWorld().Inverse().Apply(world.xy()) : world.xy();
  SetLocalPosition({local.x, local.y, world.z - parentZ});
}

// The sum isn't wrapped: 200 under 200 gives 400 degrees.
float Transform::rotation() const {
  float r = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
  return r;
}

void Transform::SetRotation(float worldDegrees) { SetLocalRotation(worldDegrees - (parent_ ? parent_->rotation() : 0.f)); }

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
  return s;
}

}  // namespace rt
