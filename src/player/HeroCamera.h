#pragma once
// The robot form's camera. It sits on each robot rig beside the HeroController and, late in every
// frame (after the hero has moved), places the camera object `cam` in one of three states:
//
//   ThirdPerson  behind the hero at the zoomed distance, its yaw easing toward the hero's heading;
//   Orbit        the same, but "Mouse X" turns the yaw freely around the hero;
//   FirstPerson  at the head bone, looking where the hero looks; no zoom and no wall test.
//
// Requests, first match wins: key 1 first person (field of view 80), key 2 third person and key 3
// orbit (field of view 70 each). With no request and `useIdleOrbit`, a standing hero is orbited
// (the hero kit stops turning the hero), and when it walks off from an orbit the hero is turned
// toward the camera and the state goes back to third person; the field of view stays as it was.
//
// Third person and orbit keep the camera in front of walls: one line cast per frame from the head
// point (heroHeight above the hero) toward the wanted camera spot, against `collisionLayers`
// (trigger volumes never block it). A nearer wall pulls the camera in the same frame; once the
// view is clear it eases back out at `zoomDampening`. "Mouse Y" tilts the pitch for the next frame
// unless Left Shift is held (in first person Shift does not freeze it).
//
// Every frame (not late) it also turns `Rotatetarget` about its own up axis with "Mouse X" while
// neither "Horizontal" nor "Vertical" is pressed.
//
// A rig without a transform named "head" anchors first person at the head point instead. A rig
// without `cam` is reported at start and its camera left alone. The scene keeps this behaviour
// disabled until the level intro ends; MyGameManager enables it then.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "player/CamInput.h"
#include "player/CameraState.h"

namespace sf {
class Camera;
class HeroController;
class Transform;
}  // namespace sf

class HeroCamera : public sf::BehaviourOf<HeroCamera> {
public:
  uint32_t collisionLayers = sf::LayerMask::kEverything;  ///< layers that block the camera
  float heroHeight = 2.f;        ///< units from the hero's origin up to the look-at point
  float heroDistance = 5.f;      ///< starting camera distance, units
  float minDistance = 2.f;       ///< nearest zoom, units
  float maxDistance = 10.f;      ///< farthest zoom, units
  int zoomRate = 200;            ///< zoom speed: distance change per scroll unit per second, per unit of distance
  float zoomDampening = 5.f;     ///< per second: how fast the current distance eases toward its goal
  float xSpeed = 200.f;          ///< orbit yaw per "Mouse X" unit (x 0.02 degrees per frame)
  float ySpeed = 200.f;          ///< pitch per "Mouse Y" unit (x 0.02 degrees per frame)
  bool invertMouseY = false;     ///< "Mouse Y" up tilts down
  float rotationDampening = 3.f; ///< per second: how fast the third-person yaw follows the hero's
  float offsetFromWall = 0.1f;   ///< gap kept in front of a blocking surface, units
  float fpsCamDist = -0.15f;     ///< first-person distance from the head, units (negative: in front)
  bool useIdleOrbit = true;      ///< orbit a standing hero, back to third person when it walks
  sf::Ref<sf::Transform> Rotatetarget;  ///< turned by "Mouse X" while the hero stands; optional
  float roateSpeed = 0.f;        ///< Rotatetarget's turn, degrees per second per "Mouse X" unit
  CameraState camState = CameraState::ThirdPerson;  ///< current state
  sf::Ref<sf::Transform> cam;      ///< the camera object (its Camera's field of view is set)
  sf::Ref<sf::Transform> headBone; ///< first-person anchor; found by the name "head" when not set
  int minAngleY = -50;           ///< pitch limits, degrees (first person: /1.5 and /1.1)
  int maxAngleY = 60;
  CamInput camInput;             ///< this frame's input

  static constexpr float kFirstPersonFov = 80.f;
  static constexpr float kFollowFov = 70.f;
  static constexpr float kLookStep = 0.02f;     ///< look speed to degrees per frame
  static constexpr float kHeroTurnRate = 15.f;  ///< per second: hero turning toward an orbiting camera

  /// `angle` in degrees brought into range: below -360 it gains 360, then above 360 it loses 360,
  /// then it is clamped to [min, max]. -360 and 360 themselves are not wrapped.
  static float ClampAngle(float angle, float min, float max);

  // --- read-outs (tests, the dump) ---
  float yaw() const { return xAngl; }
  float pitch() const { return yAngl; }
  float currentDistance() const { return curDist; }
  float desiredDistance() const { return desDist; }
  float finalDistance() const { return finalDist; }
  /// True when first person has a head bone; otherwise it anchors at the head point.
  bool hasHeadBone() const { return static_cast<bool>(headBone); }

  void Start() override;
  void Update() override;
  void LateUpdate() override;

private:
  void ReadInput();
  void ChooseState();
  void IdleOrbit();
  void SetFov(float fov);
  void Zoom();
  void Follow(bool orbit);
  void FirstPerson();
  void TiltPitch(bool frozen);

  sf::Ref<sf::Transform> hero;
  sf::Ref<sf::HeroController> hCtrl;
  sf::Ref<sf::Camera> camera_;  // the Camera on `cam`, for the field of view
  float xAngl = 0.f;      // yaw, degrees
  float yAngl = 0.f;      // pitch, degrees
  float curDist = 5.f;    // eased distance
  float desDist = 5.f;    // zoomed distance
  float finalDist = 5.f;  // distance limited by walls
  float rotateX = 0.f;    // this frame's "Mouse X"
};
