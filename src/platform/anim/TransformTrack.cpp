/*
 * Stores position, rotation and scale keys in three independent lists and samples them at a given
 * time. Insert keeps each list sorted with one key per time, which the binary search in Sample and
 * the last-key lookup in endTime rely on. Sampling needs a list with at least one key, so ApplyTo
 * tests each list first.
 */
#include "platform/anim/TransformTrack.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace sf {

template <class V>
void TransformTrack::Insert(std::vector<Key<V>>& keys, float time, const V& value) {
  auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const Key<V>& k, float t) { return k.time < t; });
  // Times must match exactly to replace a key; two that differ by a rounding error stay separate
  // keys.
  if (it != keys.end() && it->time == time) {
    it->value = value;
    return;
  }
  keys.insert(it, Key<V>{time, value});
}

template <class V, class Blend>
V TransformTrack::Sample(const std::vector<Key<V>>& keys, float time, Blend blend) {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The returns above leave only times strictly between the first and last key, so hi is neither
  // begin nor end and hi - 1 exists. With keys at 1 s and 3 s, time 1.5 gives f = 0.5 / 2 = 0.25.
  auto hi = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key<V>& k) { return t < k.time; });
  auto lo = hi - 1;
  const float span = hi->time - lo->time;
  const float f = span > 0.f ? (time - lo->time) / span : 1.f;
  return blend(lo->value, hi->value, f);
}

void TransformTrack::AddPosition(float time, const Vec3& p) { Insert(positions_, time, p); }
// Normalized on entry because the spherical blend expects unit quaternions.
void TransformTrack::AddRotation(float time, const Quat& q) { Insert(rotations_, time, glm::normalize(q)); }
void TransformTrack::AddEuler(float time, const Vec3& degrees) { Insert(rotations_, time, math::Euler(degrees)); }
void TransformTrack::AddScale(float time, const Vec3& s) { Insert(scales_, time, s); }

Vec3 TransformTrack::PositionAt(float time) const {
  return Sample(positions_, time, [](const Vec3& a, const Vec3& b, float f) { return math::Lerp(a, b, f); });
}

Quat TransformTrack::RotationAt(float time) const {
  return Sample(rotations_, time, [](const Quat& a, const Quat& b, float f) { return math::Slerp(a, b, f); });
}

Vec3 TransformTrack::ScaleAt(float time) const {
  return Sample(scales_, time, [](const Vec3& a, const Vec3& b, float f) { return math::Lerp(a, b, f); });
}

void TransformTrack::ApplyTo(Transform& target, float time) const {
  if (hasPosition()) target.setLocalPosition(PositionAt(time));
  if (hasRotation()) target.setLocalRotation(RotationAt(time));
  if (hasScale()) target.setLocalScale(ScaleAt(time));
}

float TransformTrack::endTime() const {
  // Starting from 0 means a track keyed only at negative times also reports 0.
  float end = 0.f;
  if (hasPosition()) end = std::max(end, positions_.back().time);
  if (hasRotation()) end = std::max(end, rotations_.back().time);
  if (hasScale()) end = std::max(end, scales_.back().time);
  return end;
}

}  // namespace sf
