/*
 * Drives a character controller from a component on the same object and checks how it falls,
 * slides, teleports and blocks. Each test starts with a ground box in place; Hero adds a
 * controller together with the Walker that moves it from its Update. Tests change the Walker's
 * fields between runs of frames, then read the transform and the controller's state.
 */
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

// Walks its controller at a fixed velocity every frame, the way a hero kit would.
class Walker : public BehaviourOf<Walker> {
public:
  Vec3 speed{0.f};
  bool useMove = false;  // Move with own gravity instead of SimpleMove
  float fall = 0.f;
  void Update() override {
    auto* cc = gameObject()->GetComponent<CharacterController>();
    if (!useMove) {
      cc->SimpleMove(speed);
      return;
    }
    // On the ground the speed is held at -1 instead of 0, so every move still presses down; in the
    // air it gains 9.81 m/s each second.
    fall = cc->isGrounded() ? -1.f : fall - 9.81f * Time::deltaTime();
    // Move takes a distance where SimpleMove takes a velocity, so the speed is scaled by the frame
    // time here.
    cc->Move((speed + Vec3(0, fall, 0)) * Time::deltaTime());
  }
};

class CharacterControllerTest : public test::WorldTest {
protected:
  void SetUp() override {
    GameObject* ground = world->Create("ground");
    ground->transform()->setPosition({0, -0.5f, 0});
    // One metre thick and centred at y = -0.5, which puts the top at y = 0.
    ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
  }
  GameObject* Hero(Vec3 feet) {
    GameObject* o = world->Create("hero");
    o->transform()->setPosition(feet);
    auto* cc = o->AddComponent<CharacterController>();
    cc->height = 1.8f;
    cc->radius = 0.4f;
    cc->center = {0, 0.9f, 0};  // the object sits at the feet
    o->AddComponent<Walker>();
    return o;
  }
};

TEST_F(CharacterControllerTest, FallsUnderGravityAndStopsOnTheGround) {
  for (bool useMove : {false, true}) {
    // The first hero is still in the world on the second pass, so the two are dropped 10 m apart.
    GameObject* hero = Hero({useMove ? 5.f : -5.f, 4, 0});
    hero->GetComponent<Walker>()->useMove = useMove;
    auto* cc = hero->GetComponent<CharacterController>();
    Run(10);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_LT(hero->transform()->position().y, 4.f);
    EXPECT_LT(cc->velocity().y, -1.f);
    Run(120);
    EXPECT_TRUE(cc->isGrounded()) << useMove;
    EXPECT_NEAR(hero->transform()->position().y, 0.f, 0.06f) << useMove;
    EXPECT_TRUE(cc->collisionFlags() & CollisionFlags::Below);
  }
}

TEST_F(CharacterControllerTest, SlidesAlongAWallAndFollowsATeleport) {
  GameObject* wall = world->Create("wall");
  wall->transform()->setPosition({3, 1.5f, 0});
  wall->AddComponent<BoxCollider>()->size = {1, 3, 40};  // face at x = 2.5
  GameObject* hero = Hero({0, 0, 0});
  Run(10);
  hero->GetComponent<Walker>()->speed = {4, 0, 4};
  Run(120);
  const Vec3 p = hero->transform()->position();
  // The capsule's radius keeps its centre 0.4 m from the face, at x = 2.1 at most.
  EXPECT_LE(p.x, 2.5f - 0.4f + 1e-3f);
  EXPECT_GT(p.x, 2.f);
  EXPECT_GT(p.z, 7.f);  // kept going along the wall

  hero->GetComponent<Walker>()->speed = {0, 0, 0};
  hero->transform()->setPosition({-10, 0, -10});  // placed by code, e.g. at a spawn point
  Run(5);
  EXPECT_NEAR(hero->transform()->position().x, -10.f, 1e-3f);
  EXPECT_NEAR(hero->transform()->position().z, -10.f, 1e-3f);
  // Enemies find it by its layer.
  hero->setLayer(LayerMask::NameToLayer("Player"));
  // The new layer reaches the physics side only when a frame runs, so the query has to wait for
  // one.
  Run(1);
  const auto found = Physics::OverlapSphere({-10, 1, 0}, 60.f, LayerMask::GetMask({"Player"}));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject(), hero);
}

TEST_F(CharacterControllerTest, BlocksARollingBody) {
  GameObject* hero = Hero({0, 0, 0});
  GameObject* ball = world->Create("ball");
  ball->transform()->setPosition({-4, 0.9f, 0});
  ball->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->freezeRotation = true;
  rb->setVelocity({6, 0, 0});
  Run(90);
  // The two touch with the box's centre near x = -0.8 (0.4 half width plus 0.4 radius), so this
  // bound leaves some slack.
  EXPECT_LT(ball->transform()->position().x, -0.4f);
  EXPECT_NEAR(hero->transform()->position().x, 0.f, 1e-3f);  // not pushed by it
}

}  // namespace
