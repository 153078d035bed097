/*
 * Runs the same steering checks on five creature behaviours that share the TankSteering base.
 * Horizontal input turns the rig, vertical input drives it along its heading, and a running sign
 * is shown through an animator flag or, for the snake, an enabled sound. Make builds the floor and
 * the rig with the parts its kind needs and lets it settle; the tests then set axes or keys, step
 * frames and compare position, heading and that sign. The two dogs also rise and sink by key.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "player/DogControler.h"
#include "player/DogControler2.h"
#include "player/NewRhinoControl.h"
#include "player/NewRoboControl.h"
#include "player/SnakeController.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

enum class Rig { Robot, Rhino, Snake, Dog, Dog2 };
const Rig kAllRigs[] = {Rig::Robot, Rig::Rhino, Rig::Snake, Rig::Dog, Rig::Dog2};
const char* Name(Rig r) {
  switch (r) {
    case Rig::Robot: return "NewRoboControl";
    case Rig::Rhino: return "NewRhinoControl";
    case Rig::Snake: return "SnakeController";
    case Rig::Dog: return "DogControler";
    case Rig::Dog2: return "DogControler2";
  }
  // Reached only for a value outside the enumerators; it keeps the function from ending without a
  // return.
  return "?";
}
bool IsDog(Rig r) { return r == Rig::Dog || r == Rig::Dog2; }

class TankSteeringTest : public test::WorldTest {
protected:
  // Each pass of a loop needs a world of its own. The fixture's pointers refer to the old one
  // until Make fills them again.
  void Fresh() {
    world.reset();
    Time::Reset();
    Input::Reset();
    world = std::make_unique<World>();
  }
  // A creature standing on a wide floor at the origin, facing +z, with what its behaviour needs.
  void Make(Rig kind, float runSpeed, float rotateSpeed) {
    // Running decides by whether animator is null, so a pointer left from an earlier rig would
    // make it read a destroyed component.
    animator = nullptr;
    clips = nullptr;
    sound = nullptr;
    GameObject* floor = world->Create("Floor");
    // The box is one unit thick, so centring it at -0.5 puts the top of the floor at height 0.
    floor->transform()->setPosition({0.f, -0.5f, 0.f});
    floor->AddComponent<BoxCollider>()->size = {400.f, 1.f, 400.f};
    rig = world->Create(Name(kind));
    rig->transform()->setPosition({0.f, 1.f, 0.f});
    rig->AddComponent<CharacterController>()->radius = 0.4f;
    if (kind == Rig::Snake) {
      auto run = std::make_shared<AnimationClip>("run");
      run->loop = true;
      run->setLength(1.f);
      clips = rig->AddComponent<ClipPlayer>();
      clips->playAutomatically = false;
      clips->AddClip(run);
      sound = rig->AddComponent<AudioSource>();
      // The sound starts disabled so that the snake begins as not running, like an animator flag
      // that has not been set.
      sound->setEnabled(false);
    } else {
      animator = rig->AddComponent<Animator>();
      animator->AddBool("isrun");
      animator->AddState("Idle");
    }
    // The steering goes on last, when the controller, animator or sound it works with are already
    // on the object. The shared base pointer lets the tests treat the five kinds alike.
    switch (kind) {
      case Rig::Robot: steer = rig->AddComponent<NewRoboControl>(); break;
      case Rig::Rhino: steer = rig->AddComponent<NewRhinoControl>(); break;
      case Rig::Snake: steer = rig->AddComponent<SnakeController>(); break;
      case Rig::Dog: steer = rig->AddComponent<DogControler>(); break;
      case Rig::Dog2: steer = rig->AddComponent<DogControler2>(); break;
    }
    steer->runSpeed = runSpeed;
    steer->rotateSpeed = rotateSpeed;
    Run(20);  // settles on the floor
  }
  // "isrun" for the animated rigs, the sound's enabled flag for the snake.
  bool Running() const { return animator ? animator->GetBool("isrun") : sound->enabled(); }
  Vec3 Pos() const { return rig->transform()->position(); }
  float Yaw() const { return rig->transform()->eulerAngles().y; }

  GameObject* rig = nullptr;
  TankSteering* steer = nullptr;
  Animator* animator = nullptr;
  ClipPlayer* clips = nullptr;
  AudioSource* sound = nullptr;
};

TEST_F(TankSteeringTest, HorizontalAloneTurnsInPlaceAndCountsAsRunning) {
  for (Rig kind : kAllRigs) {
    Fresh();
    Make(kind, 6.f, 90.f);
    ASSERT_FALSE(Running()) << Name(kind);
    const Vec3 start = Pos();
    Input::SetAxis("Horizontal", 1.f);
    // Sixty frames make one second, so full input at 90 degrees per second gives a quarter turn.
    Run(60);
    EXPECT_NEAR(Yaw(), 90.f, 0.05f) << Name(kind) << ": 90 degrees per second";
    EXPECT_NEAR(Pos().x, start.x, 1e-3f) << Name(kind);
    EXPECT_NEAR(Pos().z, start.z, 1e-3f) << Name(kind);
    EXPECT_TRUE(Running()) << Name(kind);
    Input::SetAxis("Horizontal", 0.f);
    // One frame without input is enough to clear the running sign.
    Run();
    EXPECT_FALSE(Running()) << Name(kind);
  }
}

TEST_F(TankSteeringTest, VerticalDrivesAlongTheHeadingAfterThisFramesTurn) {
  for (Rig kind : kAllRigs) {
    Fresh();
    Make(kind, 6.f, 90.f);
    rig->transform()->setRotation(math::Euler(0.f, 90.f, 0.f));  // facing +x
    Input::SetAxis("Vertical", -0.5f);
    Run(60);
    // Half input on a speed of 6 gives -3 units per second, and one second of that from x 0 ends
    // near -3. The field vert holds this scaled speed, not the raw axis.
    EXPECT_NEAR(Pos().x, -3.f, 0.1f) << Name(kind) << ": backward at half of 6 units per second";
    EXPECT_NEAR(Pos().z, 0.f, 0.01f) << Name(kind);
    EXPECT_FLOAT_EQ(steer->vert, -3.f) << Name(kind);
    EXPECT_TRUE(Running()) << Name(kind);
  }
}

TEST_F(TankSteeringTest, TurningWhileDrivingMovesAlongTheHeadingOfThisFrame) {
  for (Rig kind : kAllRigs) {
    Fresh();
    // That is 5400 degrees per second, or 90 in a frame of 1/60 s.
    Make(kind, 6.f, 90.f * 60.f);  // a quarter turn in one frame
    const Vec3 start = Pos();
    Input::SetAxis("Horizontal", 1.f);
    Input::SetAxis("Vertical", 1.f);
    Run();
    ASSERT_NEAR(Yaw(), 90.f, 0.05f) << Name(kind);
    // One frame at 6 units per second covers 0.1. If the rig drove before turning, that distance
    // would show up in z instead.
    EXPECT_NEAR(Pos().x - start.x, 0.1f, 0.01f) << Name(kind) << ": turned first, then drove along +x";
    EXPECT_NEAR(Pos().z - start.z, 0.f, 0.01f) << Name(kind);
  }
}

TEST_F(TankSteeringTest, WithoutRunSpeedTheRigNeverMovesAndRunsOnlyWhileTurning) {
  for (Rig kind : kAllRigs) {
    Fresh();
    Make(kind, 0.f, 45.f);
    const Vec3 start = Pos();
    Input::SetAxis("Vertical", 1.f);
    Run(30);
    EXPECT_NEAR(glm::distance(Pos(), start), 0.f, 1e-3f) << Name(kind);
    // Vertical input times a run speed of 0 is 0, so a pushed stick alone does not count as
    // running; turning still does.
    EXPECT_FALSE(Running()) << Name(kind);
    Input::SetAxis("Horizontal", -1.f);
    Run();
    EXPECT_TRUE(Running()) << Name(kind);
  }
}

TEST_F(TankSteeringTest, SnakeStartsItsRunClipAndKeepsItPlaying) {
  Make(Rig::Snake, 6.f, 90.f);
  EXPECT_TRUE(clips->IsPlaying("run"));
  Input::SetAxis("Vertical", 1.f);
  Run(10);
  Input::SetAxis("Vertical", 0.f);
  // The clip's one-second length is shorter than the time run so far, including settling, only if
  // it loops; the clip is set to loop so that it does not end by itself.
  Run(10);
  EXPECT_TRUE(clips->IsPlaying("run")) << "standing still does not stop it";
}

TEST_F(TankSteeringTest, DogsRiseAndSinkAtFifteenUnitsPerSecondWhileTheirKeyIsHeld) {
  struct Case {
    bool i, m;
    float perSecond;
  };
  for (Rig kind : {Rig::Dog, Rig::Dog2}) {
    for (const Case& c : {Case{true, false, 15.f}, Case{true, true, 15.f}, Case{false, true, -15.f}}) {
      Fresh();
      Make(kind, 0.f, 0.f);
      if (c.perSecond < 0.f) {  // lift it first so it has room to sink
        Input::SetKey(KeyCode::I, true);
        // Two seconds of lift give about 30 units, more than the 22.5 the dog sinks in the
        // measured 1.5 seconds, so it does not reach the floor.
        Run(120);
        Input::SetKey(KeyCode::I, false);
      }
      // Taken with no frame between releasing the lift key and pressing the next, so no free fall
      // gets into the measurement.
      const float y0 = Pos().y;
      Input::SetKey(KeyCode::I, c.i);
      Input::SetKey(KeyCode::M, c.m);
      Run(90);  // 1.5 s: long enough for an unchecked fall to show
      EXPECT_NEAR(Pos().y - y0, c.perSecond * 1.5f, 0.05f) << Name(kind) << " I=" << c.i << " M=" << c.m;
    }
  }
}

TEST_F(TankSteeringTest, ReleasedDogFallsBackUnderGravity) {
  Make(Rig::Dog, 0.f, 0.f);
  const float ground = Pos().y;
  Input::SetKey(KeyCode::I, true);
  // Half a second at 15 units per second lifts the dog about 7.5 units, hence the check for more
  // than 7.
  Run(30);
  Input::SetKey(KeyCode::I, false);
  ASSERT_GT(Pos().y, ground + 7.f);
  Run(180);
  EXPECT_NEAR(Pos().y, ground, 0.1f);
}

TEST_F(TankSteeringTest, OnlyTheDogsListenToTheLiftKeys) {
  for (Rig kind : kAllRigs) {
    if (IsDog(kind)) continue;
    Fresh();
    // Run and turn speeds are 0, so any change in height could only come from the lift key.
    Make(kind, 0.f, 0.f);
    const float y0 = Pos().y;
    Input::SetKey(KeyCode::I, true);
    Run(30);
    EXPECT_NEAR(Pos().y, y0, 0.01f) << Name(kind);
  }
}

// A dog without a CharacterController or Animator logs both gaps instead of failing. Turning works
// on the transform alone, so one second at 90 degrees per second still gives a quarter turn.
TEST_F(TankSteeringTest, ARigMissingItsPartsIsReportedAndStillTurns) {
  GameObject* bare = world->Create("BareDog");
  auto* dog = bare->AddComponent<DogControler>();
  dog->rotateSpeed = 90.f;
  Input::SetAxis("Horizontal", 1.f);
  Run(60);
  EXPECT_TRUE(Debug::Contains("has no CharacterController"));
  EXPECT_TRUE(Debug::Contains("has no Animator"));
  EXPECT_NEAR(bare->transform()->eulerAngles().y, 90.f, 0.05f);
}

}  // namespace
