// A scene object's node in the hierarchy: parent, children and local pose (position, rotation
// about z in degrees counter-clockwise, scale). World values are derived from the parents.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/math.h"

namespace rt {

class GameObject;
class Transform;

// Told when the world pose of a watched node may have changed: a pose setter or a re-parenting
// on the node itself or on a node above it. Called at once, inside the setter.
class TransformWatcher {
 public:
  virtual void OnTransformChanged(bool reparented) = 0;

 protected:
  ~TransformWatcher() = default;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }
  const std::string& name() const;
  const std::shared_ptr<const void>& lifeToken() const;

  // Local pose, relative to the parent. Every change goes through a setter, so it can be watched.
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 local) {
    localPosition_ = local;
    PoseChanged();
  }
  float localRotation() const { return localRotation_; }  // degrees, counter-clockwise
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    PoseChanged();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    PoseChanged();
  }

  // A watcher stays until unwatched, which it must do before it goes away (once per Watch).
  void Watch(TransformWatcher& watcher);
  void Unwatch(TransformWatcher& watcher);

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept, else the local pose is.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  // Moves this node to `index` among its siblings (clamped to the list).
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  // Direct child with this name, or a '/'-separated path of names; nullptr when absent.
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* ancestor) const;

  // World pose.
  Affine2 localToWorld() const;
  Vec3 position() const;
  void SetPosition(Vec3 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vec3 lossyScale() const;
  Vec2 TransformPoint(Vec2 local) const { return localToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return localToWorld().Inverse().Apply(world); }
  Vec2 TransformDirection(Vec2 local) const { return Vec2(local).Rotated(rotation()); }

  Affine2 localMatrix() const { return Affine2::Trs(localPosition_.xy(), localRotation_, localScale_.xy()); }

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();
  // Changes on nodes with no watcher at or below them tell nobody and cost one test.
  void PoseChanged() {
    if (watchedBelow_ > 0) Notify(false);
  }
  void Notify(bool reparented);
  void AddWatchedBelow(int count);  // on this node and every node above
  GameObject& owner_;
  Vec3 localPosition_;
  float localRotation_ = 0;
  Vec3 localScale_ = Vec3::One();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::vector<TransformWatcher*> watchers_;
  int watchedBelow_ = 0;  // watchers on this node and its subtree
};

}  // namespace rt
