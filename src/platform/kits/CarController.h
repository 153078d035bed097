#pragma once
// The road car: a rigid body carried on raycast wheels. Each physics step every wheel casts down
// from its mount; a wheel on the ground pushes the body up with a damped spring, holds it
// against sliding sideways with tyre grip, and drives or brakes it along the way the wheel
// points (front wheels steer). Grip limits every wheel force, so a car that turns too fast at
// speed slides.
//
// Controls: throttle from "Vertical" (backwards brakes, then reverses), steering from
// "Horizontal", plus held virtual buttons for on-screen pedals (`throttleButton`, ...), all
// read each frame while `useInput` is set; code can drive it with SetInput instead.
//
// A car left on its side or roof for `flipRecoverySeconds` rights itself, and at once on
// `resetKey`.
//
// Needs a non-kinematic Rigidbody (mass in kg, e.g. 1200) and colliders for the body on the same
// object; wheel mounts should sit at or below the bottom of those colliders.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/input/KeyCode.h"

namespace sf {

class Rigidbody;
class Transform;

struct CarWheel {
  Vec3 localPosition{0.f};  ///< mount point in the car's own space, units
  bool steers = false;      ///< turned by the steering
  bool drives = true;       ///< pushed by the engine
  Ref<Transform> visual;    ///< the drawn wheel, placed, steered and spun every frame; optional

  // Run state, written by the car every physics step.
  bool grounded = false;
  float compression = 0.f;  ///< units the spring is pressed in
  float spin = 0.f;         ///< degrees the wheel has rolled (for the drawn wheel)
};

class CarController : public BehaviourOf<CarController> {
public:
  std::vector<CarWheel> wheels{
      {{-0.8f, -0.3f, 1.3f}, true, true, {}}, {{0.8f, -0.3f, 1.3f}, true, true, {}},
      {{-0.8f, -0.3f, -1.3f}, false, true, {}}, {{0.8f, -0.3f, -1.3f}, false, true, {}}};
  float wheelRadius = 0.35f;         ///< units
  float suspensionLength = 0.35f;    ///< units of spring travel below a mount
  float suspensionStiffness = 100.f; ///< N/m per kg of car (the car rests 9.81 / this units down)
  float suspensionDamping = 10.f;    ///< N·s/m per kg of car

  float topSpeed = 30.f;             ///< units/s forward; the engine gives nothing beyond
  float reverseSpeed = 8.f;          ///< units/s backward at most
  float acceleration = 8.f;          ///< units/s² of engine push at full throttle
  float brakeDeceleration = 16.f;    ///< units/s² when braking (throttle against the motion)
  float coastDeceleration = 1.5f;    ///< units/s² of rolling loss without throttle
  float maxSteerAngle = 30.f;        ///< degrees of the steering wheels at full lock, standing
  float highSpeedSteer = 0.35f;      ///< fraction of the lock left at top speed
  float steerResponse = 5.f;         ///< full locks per second the steering moves at most
  float grip = 1.2f;                 ///< tyre friction: a wheel's force is at most this times its load

  float flipRecoverySeconds = 2.f;   ///< seconds on its side or roof before it rights itself
  KeyCode resetKey = KeyCode::R;     ///< rights the car at once

  bool useInput = true;              ///< read the axes and buttons every frame
  std::string throttleAxis = "Vertical";
  std::string steerAxis = "Horizontal";
  std::string throttleButton = "Accelerate";  ///< held: full throttle
  std::string brakeButton = "Brake";          ///< held: full throttle backwards (brake, then reverse)
  std::string leftButton = "SteerLeft";
  std::string rightButton = "SteerRight";
  std::string handbrakeButton = "Handbrake";  ///< held: every wheel brakes

  /// Drives from code: throttle and steer in -1..1 (positive: forward, right).
  void SetInput(float throttle, float steer, bool handbrake = false);
  /// Puts the car back on its wheels where it is: upright, heading kept, lifted a little, still.
  void RightItself();

  /// Units/s along the car's forward (negative when reversing).
  float forwardSpeed() const { return forwardSpeed_; }
  int groundedWheels() const;
  /// Degrees the steering wheels point off straight ahead now.
  float steerAngle() const { return steerAngle_; }

  void Update() override;
  void FixedUpdate() override;

  static void RegisterMethods(Methods<CarController>& m) { m.Add("RightItself", &CarController::RightItself); }

private:
  Rigidbody* Body();
  void PlaceVisuals();

  float throttle_ = 0.f;
  float steerInput_ = 0.f;
  bool handbrake_ = false;
  float steer_ = 0.f;          // smoothed steering, -1..1
  float steerAngle_ = 0.f;
  float forwardSpeed_ = 0.f;
  float flippedFor_ = 0.f;     // seconds spent on its side or roof
  bool warned_ = false;
};

}  // namespace sf
