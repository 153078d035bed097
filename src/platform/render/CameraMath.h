#pragma once
// The matrices of a RenderCamera and the mapping between world points and the camera's picture.
// Left-handed throughout: the view looks along +Z of the camera, +X is right, +Y is up, and the
// projection maps depth into OpenGL's -1..1 clip range.
#include <glm/glm.hpp>

#include "platform/render/RenderFrame.h"

namespace sf {

class CameraMath {
public:
  /// World to camera space (camera at the origin looking along +Z).
  static glm::mat4 View(const RenderCamera& camera);
  /// Camera space to clip space for a picture of this aspect (width / height).
  static glm::mat4 Projection(const RenderCamera& camera, float aspect);
  /// Where a world point appears: x, y as fractions of the camera's picture from its bottom-left
  /// corner (0..1 when on screen), z = metres in front of the camera (negative behind it).
  static glm::vec3 WorldToViewport(const RenderCamera& camera, float aspect, const glm::vec3& world);
  /// The camera's forward, up and right directions in the world.
  static glm::vec3 Forward(const RenderCamera& camera);
  static glm::vec3 Up(const RenderCamera& camera);
  static glm::vec3 Right(const RenderCamera& camera);
};

}  // namespace sf
