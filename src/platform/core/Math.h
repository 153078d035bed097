#pragma once
// Vector and rotation types of the game world, and the conversions the behaviours rely on.
//
// The world is left-handed and Y-up: +X is right, +Y is up, +Z is forward. Distances are in
// units (1 unit = 1 metre), angles in the game code are in degrees unless a name says radians.
// Euler angles follow the customary Z, then X, then Y order: rotation = Ry * Rx * Rz.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;

inline const Vec3 kForward{0.f, 0.f, 1.f};
inline const Vec3 kUp{0.f, 1.f, 0.f};
inline const Vec3 kRight{1.f, 0.f, 0.f};

/// Identity rotation.
inline Quat Identity() { return Quat(1.f, 0.f, 0.f, 0.f); }

/// Rotation from Euler angles in degrees (x pitch, y yaw, z roll), applied z, x, then y.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
/// Euler angles in degrees, each wrapped to [0, 360).
Vec3 ToEuler(const Quat& q);
/// Rotation of `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as it can be.
/// A zero forward gives identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
/// Wraps an angle in degrees to [0, 360).
float WrapAngle360(float degrees);
/// Wraps an angle in degrees to (-180, 180].
float WrapAngle180(float degrees);
/// Linear step of `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);
/// Spherical step of rotation `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
/// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
/// Interpolations with t clamped to [0, 1].
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
Quat Slerp(const Quat& a, const Quat& b, float t);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
/// Shortest-way interpolation of angles in degrees.
float LerpAngle(float a, float b, float t);
/// Length-safe normalisation: a zero vector stays zero.
Vec3 Normalized(const Vec3& v);

}  // namespace math
}  // namespace sf
