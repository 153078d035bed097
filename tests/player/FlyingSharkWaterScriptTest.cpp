#include <gtest/gtest.h>

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/FlyingSharkWaterScript.h"
#include "player/underwatereffect.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

// Counts how often the overlay was hidden.
class HideCounter : public BehaviourOf<HideCounter> {
public:
  int hides = 0;
  void OnDisable() override { ++hides; }
};

// Both overlay behaviours, told apart only by where the overlay comes from.
enum class Kind { Shark, Underwater };

class WaterOverlayTest : public test::WorldTest {
protected:
  void Fresh() {
    world.reset();
    Time::Reset();
    Input::Reset();
    world = std::make_unique<World>();
  }
  // The UI root tagged "Canvas" with the overlay as its first child, and a diving rig.
  void Make(Kind kind) {
    GameObject* canvas = world->Create("Canvas");
    canvas->setTag("Canvas");
    overlay = world->Create("WaterOverlay", canvas);
    overlay->SetActive(false);
    world->Create("Hud", canvas);
    rig = world->Create("Shark");
    rig->AddComponent<SphereCollider>()->radius = 0.5f;
    rig->AddComponent<Rigidbody>()->isKinematic = true;
    if (kind == Kind::Shark) rig->AddComponent<FlyingSharkWaterScript>();
    else rig->AddComponent<underwatereffect>()->UnderWaterEffect = overlay;
  }
  GameObject* Volume(const char* name, const char* tag, Vec3 pos, Vec3 size) {
    GameObject* v = world->Create(name);
    v->setTag(tag);
    v->transform()->setPosition(pos);
    auto* box = v->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return v;
  }
  void MoveTo(Vec3 p) {
    rig->transform()->setPosition(p);
    Run();
  }
  GameObject* overlay = nullptr;
  GameObject* rig = nullptr;
};

TEST_F(WaterOverlayTest, OverlayIsOnExactlyWhileInWaterAndOtherVolumesChangeNothing) {
  for (Kind kind : {Kind::Shark, Kind::Underwater}) {
    Fresh();
    Make(kind);
    Volume("Lake", "waterplane", {0.f, -5.f, 0.f}, {20.f, 4.f, 20.f});
    Volume("Checkpoint", "PickPoint", {40.f, 0.f, 0.f}, {4.f, 4.f, 4.f});
    MoveTo({0.f, 10.f, 0.f});
    EXPECT_FALSE(overlay->activeSelf());
    MoveTo({0.f, -5.f, 0.f});
    Run();
    EXPECT_TRUE(overlay->activeSelf()) << int(kind);
    overlay->SetActive(false);  // something else hides it: the next step of the contact shows it again
    Run();
    EXPECT_TRUE(overlay->activeSelf()) << int(kind);
    MoveTo({0.f, 10.f, 0.f});
    EXPECT_FALSE(overlay->activeSelf()) << int(kind);

    MoveTo({40.f, 0.f, 0.f});  // into and out of a volume of another kind
    Run(2);
    EXPECT_FALSE(overlay->activeSelf()) << int(kind);
    overlay->SetActive(true);
    MoveTo({0.f, 10.f, 0.f});
    Run(2);
    EXPECT_TRUE(overlay->activeSelf()) << int(kind) << ": leaving a volume of another kind does not hide it";
  }
}

TEST_F(WaterOverlayTest, LeavingOneOfTwoWaterVolumesHidesTheOverlayUntilTheOthersNextContact) {
  for (Kind kind : {Kind::Shark, Kind::Underwater}) {
    Fresh();
    Make(kind);
    Volume("Pond", "waterplane", {0.f, 0.f, 0.f}, {4.f, 4.f, 4.f});
    Volume("River", "waterplane", {0.f, 0.f, 3.f}, {4.f, 4.f, 4.f});  // overlaps the pond at z 1..2
    MoveTo({0.f, 0.f, 1.5f});
    Run();
    ASSERT_TRUE(overlay->activeSelf());
    HideCounter* counter = overlay->AddComponent<HideCounter>();
    Run(3);
    ASSERT_EQ(counter->hides, 0) << "staying in both keeps it on";
    // Out of the pond, still in the river: the exit hides the overlay, the river's next contact
    // shows it again.
    MoveTo({0.f, 0.f, 4.f});
    Run(2);
    EXPECT_EQ(counter->hides, 1) << int(kind);
    EXPECT_TRUE(overlay->activeSelf()) << int(kind);
  }
}

TEST_F(WaterOverlayTest, SharkFindsTheFirstChildOfTheCanvasOrReportsItsAbsence) {
  Make(Kind::Shark);
  Run();
  EXPECT_EQ(rig->GetComponent<FlyingSharkWaterScript>()->waterLayer1.get(), overlay);

  Fresh();
  GameObject* lone = world->Create("Shark");
  lone->AddComponent<FlyingSharkWaterScript>();
  Run();
  EXPECT_TRUE(Debug::Contains("no object tagged \"Canvas\""));

  Fresh();
  world->Create("Canvas")->setTag("Canvas");
  lone = world->Create("Shark");
  lone->AddComponent<SphereCollider>()->radius = 0.5f;
  lone->AddComponent<FlyingSharkWaterScript>();
  Volume("Lake", "waterplane", {0.f, 0.f, 0.f}, {4.f, 4.f, 4.f});
  Run(3);  // in the water with no overlay: nothing to show, nothing breaks
  EXPECT_TRUE(Debug::Contains("has no child"));
}

}  // namespace
