/*
 * Advances numbered tracks by scaled game time and writes the resulting poses onto child nodes.
 * SetAnimation puts a named animation on a track; Update moves the track times, calls Apply to
 * pose the nodes, then reports the tracks that have just ended. Animations must be added before
 * they are set, since tracks refer to them by name.
 */
#include "runtime/anim/animation_player.h"

#include <cmath>
#include <stdexcept>

#include "runtime/core/engine.h"

namespace rt {

namespace {

// Finds the keys around t and blends them linearly. With keys at 0, 1 and 3 and t = 2, the scan
// stops with a at 1 and b at 3, so k = 0.5. Before the first key or after the last, a and b are
// the same key, the span is 0 and that key's pose is used as it is.
void ApplyChannel(Transform& node, const std::vector<AnimationKey>& keys, float t) {
  if (keys.empty()) return;
  const AnimationKey* a = &keys.front();
  const AnimationKey* b = a;
  for (size_t i = 1; i < keys.size() && keys[i - 1].time <= t; ++i) {
    a = &keys[i - 1];
    b = &keys[i];
  }
  if (t >= keys.back().time) a = b = &keys.back();
  float span = b->time - a->time;
  float k = span > 0 ? std::clamp((t - a->time) / span, 0.f, 1.f) : 0.f;
  node.SetLocalPosition(Vec3::Lerp(a->localPosition, b->localPosition, k));
  // Degrees are blended without wrapping: halfway from 350 to 10 is 180, the long way round.
  node.SetLocalRotation(a->localRotation + (b->localRotation - a->localRotation) * k);
  node.SetLocalScale(Vec3::Lerp(a->localScale, b->localScale, k));
}

}  // namespace

void AnimationPlayer::AddAnimation(Animation animation) {
  if (animation.duration <= 0)
    throw std::invalid_argument("AnimationPlayer: animation '" + animation.name + "' needs a positive duration");
  std::string key = animation.name;
  animations_[key] = std::move(animation);
}

void AnimationPlayer::SetAnimation(int track, const std::string& name, bool loop) {
  if (track < 0) throw std::out_of_range("AnimationPlayer '" + this->name() + "': track " + std::to_string(track));
  if (!HasAnimation(name))
    throw std::invalid_argument("AnimationPlayer '" + this->name() + "': no animation '" + name + "'");
  // Overwrites whatever the track was playing, without calling onComplete for it.
  tracks_[track] = {name, 0, loop, false};
}

void AnimationPlayer::ClearTrack(int track) { tracks_.erase(track); }

std::string AnimationPlayer::CurrentAnimation(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? std::string() : it->second.animation;
}

float AnimationPlayer::TrackTime(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? 0.f : it->second.time;
}

bool AnimationPlayer::IsComplete(int track) const {
  auto it = tracks_.find(track);
  return it != tracks_.end() && it->second.complete;
}

void AnimationPlayer::Update() {
  float dt = engine().time().deltaTime * timeScale;
  std::vector<std::pair<int, std::string>> finished;
  for (auto& [index, track] : tracks_) {
    const Animation& anim = animations_.at(track.animation);
    if (track.complete) continue;
    track.time += dt;
    if (track.time >= anim.duration) {
      if (track.loop) {
        // Keeps the time past the end so loops don't drift: with duration 1, 0.95 + 0.1 goes on
        // from 0.05.
        track.time = std::fmod(track.time, anim.duration);
      } else {
        // Pinned to the end so the last pose is exact. The track stays in the map and Apply keeps
        // posing it until it is replaced or cleared.
        track.time = anim.duration;
        track.complete = true;
        finished.emplace_back(index, track.animation);
      }
    }
  }
  Apply();
  // Called after the loop over tracks_, so a callback may set or clear tracks without disturbing
  // the iteration, and after Apply, so it sees the final pose.
  if (onComplete)
    for (auto& [index, animName] : finished) onComplete(index, animName);
}

void AnimationPlayer::Apply() {
  for (auto& [index, track] : tracks_) {
    const Animation& anim = animations_.at(track.animation);
    for (const AnimationChannel& ch : anim.channels) {
      // The path is looked up on each Apply, and a channel whose node isn't found is skipped.
      Transform* node = ch.node.empty() ? &transform() : transform().Find(ch.node);
      if (node) ApplyChannel(*node, ch.keys, track.time);
    }
    // Runs after this track's channels, so it overrides them on nodes both write.
    if (anim.pose) anim.pose(gameObject(), track.time);
  }
}

}  // namespace rt
