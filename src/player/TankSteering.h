#pragma once
// What the creature rigs (simple robot, rhino, snake, the two dogs) share: tank steering. Every
// frame the "Horizontal" axis turns the rig about its own up axis at `rotateSpeed` degrees per
// second, and the "Vertical" axis drives it along its forward direction (taken after the turn) at
// `runSpeed` units per second through its CharacterController, which adds gravity.
//
// Each rig's behaviour adds what follows the steering (a run flag, a sound, raising and lowering);
// see the classes derived from it. A rig without its CharacterController still turns; the missing
// part is reported once at start and its step skipped.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace sf {
class CharacterController;
class Transform;
}  // namespace sf

class TankSteering : public sf::Behaviour {
public:
  float runSpeed = 0.f;     ///< units per second at full "Vertical" input
  float rotateSpeed = 0.f;  ///< degrees per second at full "Horizontal" input
  sf::Ref<sf::CharacterController> controller;  ///< of the same object, taken at start

  float vert = 0.f;  ///< this frame's runSpeed x "Vertical"
  float hori = 0.f;  ///< this frame's "Horizontal"

  /// True when this frame's input moves or turns the rig.
  bool steering() const { return vert != 0.f || hori != 0.f; }

  /// Vertical speed of the dog rigs' raise and lower keys, units per second.
  static constexpr float kRaiseSpeed = 15.f;

protected:
  TankSteering() = default;
  TankSteering(const TankSteering&) = default;

  /// Takes the CharacterController of the same object (reported when missing).
  void TakeController();
  /// The turn and the drive of this frame. Without `gravity` the drive moves the rig through its
  /// CharacterController without the fall that the mover would add (the dogs while lifted).
  void Steer(bool gravity = true);
  /// Reports once that the rig lacks `what`; the step that needs it is skipped.
  void ReportMissing(const char* what) const;
  /// True while the raise (I) or lower (M) key is held.
  static bool RaiseOrLowerHeld();
  /// Held I raises the rig, else held M lowers it, at kRaiseSpeed; the position is set directly,
  /// past the CharacterController.
  void RaiseOrLowerByKeys();
};
