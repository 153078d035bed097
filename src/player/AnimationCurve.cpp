/*
 * Keeps the keys sorted by time, one per time, and evaluates by a binary search for the two
 * neighbouring keys and a linear blend between them.
 */
#include "player/AnimationCurve.h"

#include <algorithm>
#include <cmath>

AnimationCurve::AnimationCurve(std::initializer_list<Key> keys, bool loopKeys) : loop(loopKeys) {
  // AddKey sorts as it inserts, so the list may come in any order; of two keys with equal times
  // the later one wins.
  for (const Key& k : keys) AddKey(k.time, k.value);
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0.f, value}}); }

void AnimationCurve::AddKey(float time, float value) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), time, [](const Key& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == time) {
    it->value = value;
    return;
  }
  keys_.insert(it, Key{time, value});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.f;
  if (keys_.size() == 1) return keys_.front().value;
  const float first = keys_.front().time;
  const float last = keys_.back().time;
  // With keys from 1 to 3 s, time 6 becomes 1 + fmod(5, 2) = 2.
  if (loop && time > last && last > first) time = first + std::fmod(time - first, last - first);
  if (time <= first) return keys_.front().value;
  if (time >= last) return keys_.back().value;
  // Here time lies strictly between the first and last key, so hi is neither begin nor end and hi
  // - 1 is valid.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
  auto lo = hi - 1;
  const float span = hi->time - lo->time;
  const float f = span > 0.f ? (time - lo->time) / span : 1.f;
  return lo->value + (hi->value - lo->value) * f;
}
