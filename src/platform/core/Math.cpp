/*
 * Builds and takes apart rotations, and steps or blends angles and vectors, without keeping state.
 * Angles stay in degrees and become radians only around the glm and trigonometric calls. The small
 * helpers carry the larger ones: ToEuler and LerpAngle rely on the wrapping functions, the
 * interpolations on Clamp01, and RotateTowards on Angle and Slerp.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace sf::math {

Quat Euler(const Vec3& d) {
  const Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 ToEuler(const Quat& qIn) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // glm is column-major: m[col][row]. With R = Ry Rx Rz, R(1,2) = -sin x.
  auto at = [&](int row, int col) { return m[col][row]; };
  // Rounding can push the entry slightly past 1, where asin would return NaN.
  const float sx = std::clamp(-at(1, 2), -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  // Past this limit cos x is almost zero, so the arguments of both atan2 calls would vanish and
  // yaw could not be told from roll.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {  // looking straight up or down: roll folds into yaw
    z = 0.f;
    y = std::atan2(-at(2, 0), at(0, 0));
  }
  return {WrapAngle360(x * kRad2Deg), WrapAngle360(y * kRad2Deg), WrapAngle360(z * kRad2Deg)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  const float len = glm::length(axis);
  if (len < 1e-8f) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
  const float len = glm::length(forwardIn);
  if (len < 1e-8f) return Identity();
  const Vec3 f = forwardIn / len;
  // The operand order matters: up (0,1,0) crossed with forward (0,0,1) gives right (1,0,0), and
  // swapping them would flip both right and up.
  Vec3 r = glm::cross(upIn, f);
  if (glm::length(r) < 1e-6f) {  // up parallel to forward: pick any perpendicular right
    r = glm::cross(std::fabs(f.y) < 0.99f ? kUp : kForward, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;  // columns: images of +X, +Y, +Z
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

float WrapAngle360(float d) {
  float r = std::fmod(d, 360.f);
  if (r < 0.f) r += 360.f;
  if (r >= 360.f) r -= 360.f;
  // Values a hair below zero round up to 360 in float; keep the range half-open.
  return r >= 360.f ? 0.f : r;
}

// For example, 270 becomes -90, while 180 stays 180.
float WrapAngle180(float d) {
  float r = WrapAngle360(d);
  return r > 180.f ? r - 360.f : r;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
  const Vec3 d = target - current;
  const float dist = glm::length(d);
  if (dist <= maxDistanceDelta || dist == 0.f) return target;
  return current + d / dist * maxDistanceDelta;
}

float Angle(const Quat& a, const Quat& b) {
  // A quaternion and its negation are the same rotation, so the sign of the dot product is
  // dropped.
  const float dot = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
  // Differences below about 0.16 degrees read as zero; RotateTowards then returns the target
  // itself and avoids dividing by zero.
  return dot > 1.f - 1e-6f ? 0.f : std::acos(dot) * 2.f * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.f) return to;
  return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

// From 350 to 10 the difference of -340 wraps to 20, so t = 0.5 gives 360: the result is not
// wrapped again.
float LerpAngle(float a, float b, float t) {
  return a + WrapAngle180(b - a) * Clamp01(t);
}

Vec3 Normalized(const Vec3& v) {
  const float len = glm::length(v);
  return len < 1e-8f ? Vec3(0.f) : v / len;
}

}  // namespace sf::math
