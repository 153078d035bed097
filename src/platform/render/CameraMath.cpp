/*
 * Builds view and projection matrices from a camera's pose and lens, and chains them to place a
 * world point on the picture.
 */
#include "platform/render/CameraMath.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace sf {

glm::vec3 CameraMath::Forward(const RenderCamera& c) { return c.rotation * glm::vec3(0.f, 0.f, 1.f); }
glm::vec3 CameraMath::Up(const RenderCamera& c) { return c.rotation * glm::vec3(0.f, 1.f, 0.f); }
glm::vec3 CameraMath::Right(const RenderCamera& c) { return c.rotation * glm::vec3(1.f, 0.f, 0.f); }

glm::mat4 CameraMath::View(const RenderCamera& c) {
  return glm::lookAtLH(c.position, c.position + Forward(c), Up(c));
}

glm::mat4 CameraMath::Projection(const RenderCamera& c, float aspect) {
  const float nearClip = std::max(c.nearClip, 0.001f);
  // Keeps the depth range from collapsing: near 0.3 with far 0.1 gives far 0.6.
  const float farClip = std::max(c.farClip, nearClip * 2.f);
  const float fov = std::clamp(c.fieldOfView, 1.f, 179.f);
  return glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 1e-4f), nearClip, farClip);
}

glm::vec3 CameraMath::WorldToViewport(const RenderCamera& c, float aspect, const glm::vec3& world) {
  const glm::vec4 viewPos = View(c) * glm::vec4(world, 1.f);
  const glm::vec4 clip = Projection(c, aspect) * viewPos;
  // w equals viewPos.z in this projection, so it nears 0 beside the camera's plane and the floor
  // avoids dividing by zero. Behind the camera w is negative and x, y come out mirrored, so check
  // z before using them.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, viewPos.z};
}

}  // namespace sf
