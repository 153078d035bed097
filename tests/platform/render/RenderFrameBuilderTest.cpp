/*
 * Builds render frames from small worlds and checks what ends up in them: the chosen camera, the
 * mesh matrices, the light, the fog and the contributed particles. A typical test spawns objects
 * in the fixture's world, calls RenderFrameBuilder::Build, changes something and builds again,
 * because the builder keeps data between calls and the risk is a stale result. The fixture's world
 * starts without a camera or a light, so a test adds the ones it needs.
 */
#include <functional>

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

// The smallest contributor: it appends one particle at its own world position on a build that asks
// it, so the particle count tells how many were asked.
class Sparks : public BehaviourOf<Sparks>, public FrameContributor {
public:
  void ContributeToFrame(RenderFrame& f) const override {
    Particle p;
    p.position = transform()->position();
    f.particles.push_back(p);
  }
};

class RenderFrameBuilderTest : public test::WorldTest {};

// The objects sit at different positions, so the frame's camera position tells which camera won.
// Creation order can't explain the first result alone: the lower depth was made first, and
// switching off the winner must bring it back.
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
  // Deactivating the object must rule its camera out just as disabling the component did, so A at
  // depth 0 takes over again.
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
  // The fourth column of the matrix carries the translation, so transforming the origin gives the
  // wheel's world position: 10 + 2 * 1 = 12 on x.
  const Vec4 origin = f.meshes[0].world * Vec4(0.f, 0.f, 0.f, 1.f);
  EXPECT_NEAR(origin.x, 12.f, 1e-5f) << "parent position plus scaled local offset";
  // Column 0 is the image of the local x axis; its length is the scale along x, here the parent's
  // 2 times the wheel's own 1.
  EXPECT_NEAR(glm::length(Vec3(f.meshes[0].world[0])), 2.f, 1e-5f) << "parent scale carries over";
}

// A renderer keeps its world matrix between frames while nothing it hangs from moves; any change
// to its own transform or to one above it, or to where it hangs, shows in the next frame.
TEST_F(RenderFrameBuilderTest, AKeptMatrixFollowsEveryChangeAboveIt) {
  GameObject* block = world->Create("Block");
  GameObject* tower = world->Create("Tower", block);
  GameObject* roof = world->Create("Roof", tower);
  GameObject* crane = world->Create("Crane");
  crane->transform()->setPosition({0.f, 0.f, 40.f});
  tower->transform()->setLocalPosition({5.f, 0.f, 0.f});
  roof->transform()->setLocalPosition({0.f, 20.f, 0.f});
  roof->AddComponent<MeshRenderer>();
  Transform* t = roof->transform();
  // The changes are applied one after another and build up, so their order matters. The last one
  // moves the roof only because the block was turned by 10 degrees earlier; under an unturned
  // block at the origin the matrix would equal the one without a parent and the EXPECT_NE would
  // fail. Passing false to SetParent keeps the local pose, so the world pose changes.
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"its own position", [&] { t->setLocalPosition({0.f, 21.f, 0.f}); }},
      {"its own rotation", [&] { t->setLocalRotation(math::Euler(0.f, 30.f, 0.f)); }},
      {"its parent's scale", [&] { tower->transform()->setLocalScale({1.f, 2.f, 1.f}); }},
      {"the root's rotation", [&] { block->transform()->setLocalRotation(math::Euler(0.f, 0.f, 10.f)); }},
      {"a new parent", [&] { t->SetParent(crane->transform(), false); }},
      {"no parent", [&] { t->SetParent(nullptr, false); }},
      {"a parent again, at the root's pose", [&] { t->SetParent(block->transform(), false); }},
  };
  // This test has no camera, yet the meshes are still gathered. Using at(0) throws if the roof is
  // absent instead of reading past the end.
  Mat4 before = RenderFrameBuilder::Build(*world).meshes.at(0).world;
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RenderFrameBuilder::Build(*world).meshes.at(0).world, before) << "nothing moved yet";
    c.change();
    const Mat4 now = RenderFrameBuilder::Build(*world).meshes.at(0).world;
    // The comparison is exact, so a kept matrix that missed the change fails here; the next check
    // catches a change that moved nothing and so proved nothing.
    EXPECT_EQ(now, t->localToWorldMatrix());
    EXPECT_NE(now, before);
    before = now;
  }

  // A copy of a renderer with a kept matrix, placed elsewhere, draws where the copy is.
  GameObject* copy = Instantiate(roof, Vec3(-30.f, 0.f, 0.f), math::Identity());
  const RenderFrame f = RenderFrameBuilder::Build(*world);
  ASSERT_EQ(f.meshes.size(), 2u);
  EXPECT_EQ(f.meshes[0].world, t->localToWorldMatrix());
  // The copy must not inherit the matrix kept for the roof; it comes second because its renderer
  // joined the world later.
  EXPECT_EQ(f.meshes[1].world, copy->transform()->localToWorldMatrix());
  EXPECT_NE(f.meshes[1].world, f.meshes[0].world);
}

// What the frame is built from is kept between frames; whatever joins or leaves the world in
// between shows in the next one.
TEST_F(RenderFrameBuilderTest, WhatJoinsOrLeavesTheWorldShowsInTheNextFrame) {
  world->Create("Cam")->AddComponent<Camera>();
  GameObject* first = world->Create("First");
  first->AddComponent<MeshRenderer>()->primitive = Primitive::Sphere;
  ASSERT_EQ(RenderFrameBuilder::Build(*world).meshes.size(), 1u);

  GameObject* second = world->Create("Second");
  second->AddComponent<MeshRenderer>()->primitive = Primitive::Capsule;
  GameObject* close = world->Create("Close");
  close->transform()->setPosition({0.f, 9.f, 0.f});
  close->AddComponent<Camera>()->depth = 3.f;
  close->AddComponent<Sparks>();
  close->AddComponent<Light>()->intensity = 0.5f;
  RenderFrame f = RenderFrameBuilder::Build(*world);
  ASSERT_EQ(f.meshes.size(), 2u);
  EXPECT_EQ(f.meshes[1].primitive, Primitive::Capsule);
  EXPECT_EQ(f.camera.position.y, 9.f) << "the camera added later, of a higher depth, draws";
  EXPECT_EQ(f.particles.size(), 1u);
  EXPECT_FLOAT_EQ(f.light.intensity, 0.5f);

  world->Destroy(first);
  world->Destroy(close);
  // The world is stepped before the next build, so the test says nothing about objects marked for
  // destruction but not yet stepped away.
  world->Step(0.01f);
  f = RenderFrameBuilder::Build(*world);
  ASSERT_EQ(f.meshes.size(), 1u);
  // The capsule was at index 1 and moves up to 0 once the sphere is gone.
  EXPECT_EQ(f.meshes[0].primitive, Primitive::Capsule);
  EXPECT_EQ(f.camera.position.y, 0.f);
  EXPECT_TRUE(f.particles.empty());
  EXPECT_FLOAT_EQ(f.light.intensity, 0.f);

  // Another world with the same kind of contents is not taken for this one.
  World other;
  // The other world has a camera but no renderer, so reusing the lists kept for the first world
  // would show one mesh here. Going back to the first world must then give its own mesh again.
  other.Create("Cam")->AddComponent<Camera>();
  EXPECT_TRUE(RenderFrameBuilder::Build(other).meshes.empty());
  EXPECT_EQ(RenderFrameBuilder::Build(*world).meshes.size(), 1u);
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
  // A pitch of 90 degrees turns the forward axis onto minus y; the tolerance covers rounding in
  // the rotation.
  EXPECT_NEAR(f.light.direction.y, -1.f, 1e-5f);
  EXPECT_FLOAT_EQ(f.light.intensity, 0.8f);
  EXPECT_FLOAT_EQ(f.fog.end, 123.f);
  EXPECT_EQ(f.ambient, Vec3(0.1f));
}

TEST_F(RenderFrameBuilderTest, SceneLoadPutsBackDefaultSettings) {
  // Scene A switches the fog off in its own setup, while scene B touches nothing, so fog that is
  // on after B can only come from the load itself.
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
  // A disabled contributor is not asked at all, even though its object stays active.
  s->setEnabled(false);
  EXPECT_TRUE(RenderFrameBuilder::Build(*world).particles.empty());
}

}  // namespace
}  // namespace sf
