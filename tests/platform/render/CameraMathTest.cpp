#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/CameraMath.h"

namespace sf {
namespace {

// The world is left-handed with Y up: a camera with no rotation sees +X on its right, +Y up.
TEST(CameraMath, PicturesTheWorldUnmirrored) {
  RenderCamera cam;
  const glm::vec3 centre = CameraMath::WorldToViewport(cam, 16.f / 9.f, {0.f, 0.f, 10.f});
  EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.z, 10.f, 1e-4f) << "depth is metres in front";
  EXPECT_GT(CameraMath::WorldToViewport(cam, 16.f / 9.f, {2.f, 0.f, 10.f}).x, 0.5f);
  EXPECT_GT(CameraMath::WorldToViewport(cam, 16.f / 9.f, {0.f, 2.f, 10.f}).y, 0.5f);
  EXPECT_LT(CameraMath::WorldToViewport(cam, 16.f / 9.f, {0.f, 0.f, -10.f}).z, 0.f);

  // Turned 90 degrees to the right about Y it faces +X, and +Z is now on its left.
  cam.rotation = glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f));
  const glm::vec3 f = CameraMath::Forward(cam);
  EXPECT_NEAR(f.x, 1.f, 1e-5f);
  EXPECT_NEAR(f.z, 0.f, 1e-5f);
  EXPECT_NEAR(CameraMath::WorldToViewport(cam, 1.f, {10.f, 0.f, 0.f}).x, 0.5f, 1e-5f);
  EXPECT_LT(CameraMath::WorldToViewport(cam, 1.f, {10.f, 0.f, 3.f}).x, 0.5f);
}

TEST(CameraMath, FieldOfViewIsVertical) {
  RenderCamera cam;
  cam.fieldOfView = 90.f;
  // At 45 degrees up the point sits on the picture's top edge whatever the aspect.
  for (float aspect : {1.f, 16.f / 9.f, 0.5f}) {
    EXPECT_NEAR(CameraMath::WorldToViewport(cam, aspect, {0.f, 10.f, 10.f}).y, 1.f, 1e-4f) << aspect;
  }
}

}  // namespace
}  // namespace sf
