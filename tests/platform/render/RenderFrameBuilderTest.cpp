#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameContributor.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/render/RenderSettings.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class Sparks : public BehaviourOf<Sparks>, public FrameContributor {
public:
  void ContributeToFrame(RenderFrame& f) const override {
    Particle p;
    p.position = transform()->position();
    f.particles.push_back(p);
  }
};

class RenderFrameBuilderTest : public test::WorldTest {};

TEST_F(RenderFrameBuilderTest, TheEnabledCameraOfHighestDepthDraws) {
  EXPECT_FALSE(RenderFrameBuilder::Build(*world).drawWorld) << "no camera: nothing of the world is drawn";
  GameObject* a = world->Create("A");
  a->transform()->setPosition({1.f, 2.f, 3.f});
  a->AddComponent<Camera>()->depth = 0.f;
  GameObject* b = world->Create("B");
  b->transform()->setPosition({7.f, 8.f, 9.f});
  Camera* top = b->AddComponent<Camera>();
  top->depth = 5.f;
  top->fieldOfView = 40.f;

  RenderFrame f = RenderFrameBuilder::Build(*world);
  EXPECT_TRUE(f.drawWorld);
  EXPECT_EQ(f.camera.position, Vec3(7.f, 8.f, 9.f));
  EXPECT_FLOAT_EQ(f.camera.fieldOfView, 40.f);
  top->setEnabled(false);
  EXPECT_EQ(RenderFrameBuilder::Build(*world).camera.position, Vec3(1.f, 2.f, 3.f));
  top->setEnabled(true);
  b->SetActive(false);
  EXPECT_EQ(RenderFrameBuilder::Build(*world).camera.position, Vec3(1.f, 2.f, 3.f));
  a->SetActive(false);
  EXPECT_FALSE(RenderFrameBuilder::Build(*world).drawWorld);
}

TEST_F(RenderFrameBuilderTest, MeshesOfActiveEnabledRenderersInWorldSpace) {
  world->Create("Cam")->AddComponent<Camera>();
  GameObject* parent = world->Create("Car");
  parent->transform()->setPosition({10.f, 0.f, 0.f});
  parent->transform()->setLocalScale({2.f, 2.f, 2.f});
  GameObject* wheel = world->Create("Wheel", parent);
  wheel->transform()->setLocalPosition({1.f, 0.f, 0.f});
  MeshRenderer* r = wheel->AddComponent<MeshRenderer>();
  r->primitive = Primitive::Cylinder;
  r->color = {0.1f, 0.2f, 0.3f, 1.f};
  GameObject* hidden = world->Create("Hidden");
  hidden->AddComponent<MeshRenderer>();
  hidden->SetActive(false);
  GameObject* off = world->Create("Off");
  off->AddComponent<MeshRenderer>()->setEnabled(false);

  const RenderFrame f = RenderFrameBuilder::Build(*world);
  ASSERT_EQ(f.meshes.size(), 1u);
  EXPECT_EQ(f.meshes[0].primitive, Primitive::Cylinder);
  EXPECT_EQ(f.meshes[0].colour, Vec4(0.1f, 0.2f, 0.3f, 1.f));
  const Vec4 origin = f.meshes[0].world * Vec4(0.f, 0.f, 0.f, 1.f);
  EXPECT_NEAR(origin.x, 12.f, 1e-5f) << "parent position plus scaled local offset";
  EXPECT_NEAR(glm::length(Vec3(f.meshes[0].world[0])), 2.f, 1e-5f) << "parent scale carries over";
}

TEST_F(RenderFrameBuilderTest, SunFromTheLightAndLookFromTheSettings) {
  world->Create("Cam")->AddComponent<Camera>();
  EXPECT_FLOAT_EQ(RenderFrameBuilder::Build(*world).light.intensity, 0.f) << "no light: ambient only";
  GameObject* sun = world->Create("Sun");
  sun->transform()->setRotation(math::Euler(90.f, 0.f, 0.f));  // pitched to face straight down
  sun->AddComponent<Light>()->intensity = 0.8f;
  RenderSettings::Of(*world).fog.end = 123.f;
  RenderSettings::Of(*world).ambientLight = {0.1f, 0.1f, 0.1f};
  const RenderFrame f = RenderFrameBuilder::Build(*world);
  EXPECT_NEAR(f.light.direction.y, -1.f, 1e-5f);
  EXPECT_FLOAT_EQ(f.light.intensity, 0.8f);
  EXPECT_FLOAT_EQ(f.fog.end, 123.f);
  EXPECT_EQ(f.ambient, Vec3(0.1f));
}

TEST_F(RenderFrameBuilderTest, SceneLoadPutsBackDefaultSettings) {
  World::RegisterScene(901, "RenderSettingsTestA", [](World& w) { RenderSettings::Of(w).fog.enabled = false; });
  World::RegisterScene(902, "RenderSettingsTestB", [](World&) {});
  ASSERT_TRUE(world->LoadSceneNow("RenderSettingsTestA"));
  EXPECT_FALSE(RenderSettings::Of(*world).fog.enabled);
  ASSERT_TRUE(world->LoadSceneNow("RenderSettingsTestB"));
  EXPECT_TRUE(RenderSettings::Of(*world).fog.enabled) << "one scene's fog must not leak into the next";
}

TEST_F(RenderFrameBuilderTest, ContributorsAddWhatTheyDraw) {
  GameObject* fx = world->Create("Sparks");
  fx->transform()->setPosition({0.f, 3.f, 0.f});
  Sparks* s = fx->AddComponent<Sparks>();
  EXPECT_EQ(RenderFrameBuilder::Build(*world).particles.size(), 1u);
  s->setEnabled(false);
  EXPECT_TRUE(RenderFrameBuilder::Build(*world).particles.empty());
}

}  // namespace
}  // namespace sf
