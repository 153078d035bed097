#pragma once
// A camera in the scene. The front end draws the world from the enabled camera (on an active
// object) with the highest depth; its object's Transform gives position and rotation.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/RenderFrame.h"

namespace sf {

class World;

class Camera : public BehaviourOf<Camera> {
public:
  float fieldOfView = 60.f;      ///< vertical, degrees
  float depth = 0.f;             ///< the enabled camera with the highest depth draws the world
  float nearClipPlane = 0.3f;    ///< metres
  float farClipPlane = 1000.f;   ///< metres
  ViewRect rect;                 ///< part of the picture it draws into (fractions, bottom-left origin)
  Vec3 backgroundColor{0.42f, 0.62f, 0.88f};  ///< sky straight up
  Vec3 horizonColor{0.78f, 0.85f, 0.92f};     ///< sky at the horizon (fog colour wins while fog is on)

  /// The camera that draws the world of `world`: enabled, on an active object, highest depth
  /// (the first made wins a tie). nullptr when there is none.
  static Camera* Drawing(const World& world);
  /// The enabled camera tagged "MainCamera" in the current world, else Drawing(current world).
  static Camera* main();

  /// This camera as the renderer sees it (pose from the Transform).
  RenderCamera ToRenderCamera() const;
  /// Where a world point shows on this camera's picture of the given aspect (width / height):
  /// x, y in 0..1 from the bottom-left, z metres in front of the camera.
  Vec3 WorldToViewportPoint(const Vec3& world, float aspect = 16.f / 9.f) const;
};

}  // namespace sf
