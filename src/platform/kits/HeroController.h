#pragma once
// The third-person hero: walks the robot form with its CharacterController from the "Horizontal"
// and "Vertical" axes, relative to the way the camera looks (stick up walks away from the
// camera), turns it toward where it walks while `canTurn` is set, and drives its Animator.
//
// The hero camera reads horizontalInput() and verticalInput() to tell a standing hero from a
// walking one, and clears `canTurn` while it orbits an idle hero so that the walk does not fight
// the camera; it sets it again when the hero moves off.
//
// Animator parameters it sets, each only when the animator has it: "Speed" (float, units/s over
// the ground), "Walk" (bool, moving), "Grounded" (bool), "Horizontal" and "Vertical" (float,
// this frame's inputs).
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sf {

class Animator;
class CharacterController;
class Transform;

class HeroController : public BehaviourOf<HeroController> {
public:
  float moveSpeed = 5.f;        ///< units/s at full stick
  float turnSpeed = 540.f;      ///< degrees/s the hero turns toward where it walks
  float inputDeadZone = 0.05f;  ///< axis values nearer 0 than this count as 0
  bool canTurn = true;          ///< turn the hero toward its walk (false: it walks without turning)
  /// The view the inputs are taken relative to; none: the main camera's, else the hero's own.
  Ref<Transform> cameraTransform;
  Ref<Animator> animator;       ///< driven when set; found on the hero or its children at Awake
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";

  /// This frame's sideways input, -1..1; 0 when the hero is not being moved.
  float horizontalInput() const { return h_; }
  /// This frame's forward input, -1..1; 0 when the hero is not being moved.
  float verticalInput() const { return v_; }
  /// True while either input is non-zero.
  bool isMoving() const { return h_ != 0.f || v_ != 0.f; }
  /// The world direction (unit, horizontal, or zero) the hero was asked to walk this frame.
  Vec3 moveDirection() const { return move_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

private:
  void Animate(const CharacterController* cc);

  float h_ = 0.f;
  float v_ = 0.f;
  Vec3 move_{0.f};
  bool warned_ = false;
};

}  // namespace sf
