// A curve of keyframes (time, value, in and out slopes) evaluated by cubic Hermite interpolation
// between neighbouring keys. Used as a custom ease and for loading-bar style timing from scene data.
#pragma once
#include <initializer_list>
#include <vector>

namespace rt {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope (value per unit of time) arriving at the key
  float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time.
  AnimationCurve(std::initializer_list<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat at both ends: starts and stops smoothly.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // Inserts a key, keeping the keys sorted by time (a key at an existing time goes after it).
  void AddKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return keys_; }

  // Value at time t: the first or last key's value outside the keys' range, 0 with no keys.
  float Evaluate(float t) const;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace rt
