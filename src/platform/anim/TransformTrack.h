#pragma once
// Keyframed local position, rotation and scale of one transform, addressed by its path below the
// animated object. Between keys positions and scales are interpolated linearly and rotations
// spherically (the short way round); before the first key the first value holds, after the last
// key the last value holds. A track may key any subset of the three.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace sf {

class Transform;

class TransformTrack {
public:
  TransformTrack() = default;
  explicit TransformTrack(std::string childPath) : path(std::move(childPath)) {}

  /// Path of the animated transform below the animated object, "Body/Arm"; "" is the object itself.
  std::string path;

  /// Adds a key at `time` seconds. Keys may come in any order; a key at a time that already has
  /// one replaces it.
  void AddPosition(float time, const Vec3& localPosition);
  void AddRotation(float time, const Quat& localRotation);
  /// Rotation key from Euler angles in degrees (applied z, x, then y like everywhere in the game).
  void AddEuler(float time, const Vec3& localEulerDegrees);
  void AddScale(float time, const Vec3& localScale);

  bool hasPosition() const { return !positions_.empty(); }
  bool hasRotation() const { return !rotations_.empty(); }
  bool hasScale() const { return !scales_.empty(); }

  /// Values at `time` seconds (only meaningful when the matching has...() is true).
  Vec3 PositionAt(float time) const;
  Quat RotationAt(float time) const;
  Vec3 ScaleAt(float time) const;

  /// Writes the keyed properties at `time` into `target`'s local pose; unkeyed ones stay.
  void ApplyTo(Transform& target, float time) const;

  /// Time of the last key of any kind, seconds (0 for an empty track).
  float endTime() const;

private:
  template <class V>
  struct Key {
    float time;
    V value;
  };
  template <class V>
  static void Insert(std::vector<Key<V>>& keys, float time, const V& value);
  template <class V, class Blend>
  static V Sample(const std::vector<Key<V>>& keys, float time, Blend blend);

  std::vector<Key<Vec3>> positions_;
  std::vector<Key<Quat>> rotations_;
  std::vector<Key<Vec3>> scales_;
};

}  // namespace sf
