#pragma once
// The flying car's flight model. An input adapter sends it commands every frame; at its next
// Update it turns and moves the car by the commands it got since the last one (several commands
// of one kind in a frame add up), then forgets them.
//
// Commands, each in -1..1 per unit of input:
//   AxisControl({x, y})  x banks (rolls) right, y lifts the nose; in simple control x is unused
//   TurnControl(t)       turns (yaws) right about the world's up
//   SpeedUp(s)           speeds up (positive) or slows down (negative) at `acceleration`
// Flags:
//   simpleControl   easy flying: no free roll (the car banks by itself into turns and levels
//                   out), the nose stays within `maxPitch` of level
//   directVelocity  the car moves exactly where it points at `speed`; off, its velocity swings
//                   round toward the heading at `velocityResponse`, so it slides through turns
// A rolled car also turns, as a banked aircraft does (`bankTurnRate`).
//
// With a non-kinematic Rigidbody on the object the motion is handed to the physics as velocity
// (gravity is switched off for it: the flight model holds the car up), so buildings stop it;
// without one the transform is moved directly.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sf {

class WeaponController;

/// The commands of one frame: their sums and how many of each came.
struct FlightCommands {
  Vec2 axis{0.f};
  float turn = 0.f;
  float speed = 0.f;
  int axisCount = 0;
  int turnCount = 0;
  int speedCount = 0;
};

class FlightModel : public BehaviourOf<FlightModel> {
public:
  bool simpleControl = false;
  bool directVelocity = true;
  /// The car's weapons; found on the object or its children at Awake when not set.
  Ref<WeaponController> weaponController;

  float speed = 20.f;            ///< units/s now along the heading (run state; the scene may set the start)
  float minSpeed = 0.f;          ///< units/s; 0 lets the car hover
  float maxSpeed = 60.f;         ///< units/s
  float acceleration = 20.f;     ///< units/s² at a full speed command
  float pitchRate = 60.f;        ///< degrees/s of nose movement at full axis y
  float rollRate = 120.f;        ///< degrees/s of roll at full axis x
  float yawRate = 60.f;          ///< degrees/s of turn at a full turn command
  float bankTurnRate = 45.f;     ///< degrees/s of turn when rolled 90 degrees (less when rolled less)
  float autoLevelRate = 1.5f;    ///< 1/s: a car given no roll rolls back to level (0: it keeps its roll)
  float maxPitch = 60.f;         ///< degrees up or down, simple control only
  float maxBank = 30.f;          ///< degrees the car banks into a full turn, simple control only
  float velocityResponse = 2.f;  ///< 1/s, without directVelocity
  float maxAltitude = 300.f;     ///< world y, units; the car never climbs above it

  void AxisControl(const Vec2& axis);
  void TurnControl(float turn);
  void SpeedUp(float delta);

  /// Commands received since the last flight step.
  const FlightCommands& commands() const { return pending_; }
  /// The commands the last flight step flew by.
  const FlightCommands& lastCommands() const { return last_; }
  /// World velocity, units/s.
  Vec3 velocity() const { return velocity_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

private:
  void TurnFree(const FlightCommands& c, float dt);
  void TurnSimple(const FlightCommands& c, float dt);

  FlightCommands pending_;
  FlightCommands last_;
  Vec3 velocity_{0.f};
  float bank_ = 0.f;  // degrees, simple control's own bank (positive: right wing down)
};

}  // namespace sf
