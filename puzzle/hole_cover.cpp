/*
 * Decides for each board hole whether a screw may enter it and keeps the answers between frames.
 * Refresh must come first: it takes over the hole list, and the region watch marks stale what the
 * world's changes may have touched. ScrewMayEnter then asks the physics again just for a stale
 * hole. Each Slot watches its hole's node, so it must be unregistered before it is destroyed.
 */
#include "puzzle/hole_cover.h"

#include <stdexcept>
#include <string>

#include "puzzle/hole.h"
#include "puzzle/level_geometry.h"

namespace boltfall {

bool HoleCover::ScrewMayEnter() const { return puzzle::ScrewMayEnter(int(plates.size()), showingHole); }

HoleCover CoverAt(rt::PhysicsWorld& physics, rt::Vec2 centre, uint32_t ironMask, uint32_t ironHoleMask) {
  HoleCover cover;
  cover.plates = physics.OverlapCircleAll(centre, puzzle::kCoverProbeRadius, ironMask);
  cover.showingHole = int(physics.OverlapPointAll(centre, ironHoleMask).size());
  return cover;
}

bool HoleCovers::SameHoles(const std::vector<rt::Ref<Hole>>& holes) const {
  // An object destroyed anywhere counts as a change, since equal pointers below do not prove that
  // a hole is still alive.
  if (anyMoved_ || expired_ != rt::Object::ExpiredCount() || holes.size() != slots_.size()) return false;
  for (size_t i = 0; i < holes.size(); ++i)
    if (holes[i].raw() != slots_[i]->hole.raw()) return false;
  return true;
}

void HoleCovers::Refresh(rt::PhysicsWorld& physics, const std::vector<rt::Ref<Hole>>& holes, uint32_t ironMask, uint32_t ironHoleMask) {
  if (ironMask != ironMask_ || ironHoleMask != ironHoleMask_) {
    ironMask_ = ironMask;
    ironHoleMask_ = ironHoleMask;
    // The kept answers were found under the old masks.
    std::fill(stale_.begin(), stale_.end(), true);
  }
  if (SameHoles(holes)) {
    watch_.UpdateKeptCircles(physics, circles_, ironMask | ironHoleMask, stale_);
  } else {
    TakeHoles(holes);
    watch_.Update(physics, circles_, ironMask | ironHoleMask, stale_);
  }
}

void HoleCovers::TakeHoles(const std::vector<rt::Ref<Hole>>& holes) {
  anyMoved_ = false;
  expired_ = rt::Object::ExpiredCount();
  while (slots_.size() > holes.size()) {
    // The node still has the slot as a watcher; popping the slot first would leave the node
    // pointing at freed memory.
    if (rt::Transform* node = slots_.back()->node.get()) node->Unwatch(*slots_.back());
    slots_.pop_back();
  }
  while (slots_.size() < holes.size()) slots_.push_back(std::make_unique<Slot>(anyMoved_));
  circles_.resize(holes.size(), {{}, puzzle::kCoverProbeRadius});
  for (size_t i = 0; i < holes.size(); ++i) {
    Slot& slot = *slots_[i];
    Hole* hole = holes[i].get();
    if (slot.hole.get() != hole || (hole && slot.node.get() != &hole->transform())) {
      if (rt::Transform* node = slot.node.get()) node->Unwatch(slot);
      slot.hole = hole;
      slot.node = hole ? &hole->transform() : nullptr;
      if (hole) hole->transform().Watch(slot);
      // A slot given another hole must read its centre even if that node never moves again.
      slot.moved = true;
    }
    if (slot.moved && hole) {
      circles_[i].center = hole->transform().position().xy();
      slot.moved = false;
    }
  }
}

bool HoleCovers::ScrewMayEnter(rt::PhysicsWorld& physics, size_t index) {
  if (index >= slots_.size())
    throw std::out_of_range("HoleCovers: hole " + std::to_string(index) + " of " + std::to_string(slots_.size()));
  Slot& slot = *slots_[index];
  if (stale_[index]) {
    slot.mayEnter = CoverAt(physics, circles_[index].center, ironMask_, ironHoleMask_).ScrewMayEnter();
    stale_[index] = false;
  }
  return slot.mayEnter;
}

void HoleCovers::Clear() {
  for (auto& slot : slots_)
    if (rt::Transform* node = slot->node.get()) node->Unwatch(*slot);
  slots_.clear();
  circles_.clear();
  stale_.clear();
  // Sends the next Refresh through TakeHoles, even for an empty list, where the other tests in
  // SameHoles could match.
  anyMoved_ = true;
}

}  // namespace boltfall
