#pragma once
// A value over time given by keys, for tuning values that change as a behaviour runs (the turn
// rate of a spinner, say). Between two keys the value is interpolated linearly; before the first
// key the first value holds; after the last key the last value holds, or, with `loop`, the keys
// repeat from the first key's time.
#include <initializer_list>
#include <vector>

class AnimationCurve {
public:
  struct Key {
    float time = 0.f;   ///< seconds
    float value = 0.f;
  };

  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Key> keys, bool loop = false);
  /// One value for all time.
  static AnimationCurve Constant(float value);

  /// Repeat the keys after the last one instead of holding the last value.
  bool loop = false;

  /// Adds a key, keeping the keys in time order; a key at a time that already has one replaces it.
  void AddKey(float time, float value);
  const std::vector<Key>& keys() const { return keys_; }

  /// The value at `time` seconds; 0 for a curve without keys.
  float Evaluate(float time) const;

private:
  std::vector<Key> keys_;
};
