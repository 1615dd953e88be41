// A "skeletal-style" animation player: named animations that pose child nodes (keyframed local
// position, rotation and scale, or a procedural pose of time), played on numbered tracks. Higher
// tracks apply after lower ones, so they win on the nodes both animate. Used for procedural
// characters made of sprite parts.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/core/component.h"
#include "runtime/core/math.h"

namespace rt {

struct AnimationKey {
  float time;  // seconds from the animation's start
  Vec3 localPosition;
  float localRotation = 0;  // degrees
  Vec3 localScale = Vec3::One();
};

// Keys of one node, found by its '/'-separated path below the player's object ("" = the object).
struct AnimationChannel {
  std::string node;
  std::vector<AnimationKey> keys;  // ascending time
};

struct Animation {
  std::string name;
  float duration = 1;  // seconds of one pass
  std::vector<AnimationChannel> channels;
  // Optional procedural pose: called with the player's object and the time into the pass.
  std::function<void(GameObject& root, float seconds)> pose;
};

class AnimationPlayer : public Component {
 public:
  float timeScale = 1;  // multiplies game time
  // Called when a non-looping animation reaches its end (track, animation name).
  std::function<void(int, const std::string&)> onComplete;

  // Adds or replaces an animation by name.
  void AddAnimation(Animation animation);
  bool HasAnimation(const std::string& name) const { return animations_.count(name) > 0; }

  // Starts the named animation from its beginning on a track (0 and up); throws
  // std::invalid_argument naming the animation when it is unknown.
  void SetAnimation(int track, const std::string& name, bool loop);
  // Stops a track; the nodes keep their last pose.
  void ClearTrack(int track);
  // Name of the animation on a track, empty when none.
  std::string CurrentAnimation(int track) const;
  // Seconds into the current pass of a track (0 when none).
  float TrackTime(int track) const;
  // True when the track's non-looping animation has reached its end.
  bool IsComplete(int track) const;

  void Update() override;
  // Applies the current poses without advancing time (after SetAnimation, for an immediate pose).
  void Apply();

 private:
  struct Track {
    std::string animation;
    float time = 0;
    bool loop = false;
    bool complete = false;
  };
  std::map<std::string, Animation> animations_;
  std::map<int, Track> tracks_;
};

}  // namespace rt
