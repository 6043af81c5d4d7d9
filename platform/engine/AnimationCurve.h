#pragma once
// Keyframed curves: Hermite segments between keys, each key with its in and out
// tangents; before the first key and after the last the end values hold. An empty
// curve evaluates to 0.

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  Keyframe() = default;
  Keyframe(float t, float v) : time(t), value(v) {}
  Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // An S-curve between the two keys (flat tangents).
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  float Evaluate(float time) const;
  // Inserts the key in time order; the index, or -1 when a key at that time exists.
  int AddKey(const Keyframe& key);
  // A key with smooth tangents (the slope between its neighbours; flat at the ends).
  int AddKey(float time, float value);
  void RemoveKey(int index);  // out of range: nothing

  const std::vector<Keyframe>& keys() const { return keys_; }
  void set_keys(std::vector<Keyframe> keys);
  int length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Keyframe> keys_;  // in time order
};

}  // namespace engine
