// The creature rigs in the real gameplay scene: chosen as players 7 to 11, followed by the robot
// camera once the intro ends, steered by the stick, and tinted blue in the city's lake.
#include "content/CreatureRigs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/GameScenes.h"
#include "level/MyGameManager.h"
#include "level/TouchLayer.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/store/DataFolders.h"
#include "platform/store/PreferencesStore.h"
#include "player/FlyingSharkWaterScript.h"
#include "player/HeroCamera.h"
#include "player/Plane_Player.h"
#include "player/TankSteering.h"
#include "profile/Preferences.h"
#include "support/GameSceneTest.h"

namespace {

using namespace sf;

// Player numbers count from 1 while the TrasformerPlayers list counts from 0, so the code below
// subtracts one at each lookup: player 7 sits in slot 6 and player 11 in slot 10.
constexpr int kFirstCreature = 7;  // after the six rigs of data/rigs.json

class CreatureRigsTest : public test::GameSceneTest {
protected:
  // The free mode with player `rig`, past the briefing.
  void Play(int rig) { PlayPastBriefing(1, 1, rig); }
};

// Steps through the kinds and the player numbers side by side, so kCreatureKinds has to keep the
// order in which the rigs were appended to the player list. A reordered kind fails at the name
// check. The scene is played afresh for each kind, because choosing a player happens before the
// briefing.
TEST_F(CreatureRigsTest, EveryCreatureIsAPlayableRigFollowedByTheRobotCamera) {
  int index = kFirstCreature;
  for (content::CreatureKind kind : content::kCreatureKinds) {
    const std::string name = content::CreatureName(kind);
    Play(index);
    // 7 - 1 + 5 gives 11 entries, six data rigs and five creatures. The assertion comes before the
    // lookup so that a short list stops the test instead of being indexed past its end.
    ASSERT_EQ(gm->TrasformerPlayers.size(), static_cast<size_t>(kFirstCreature - 1 + 5));
    GameObject* rig = gm->TrasformerPlayers[static_cast<size_t>(index - 1)].get();
    ASSERT_EQ(rig->name(), "Creature " + name);
    EXPECT_TRUE(rig->activeInHierarchy()) << name;
    EXPECT_EQ(rig->tag(), "Player");
    for (size_t i = 0; i < gm->TrasformerPlayers.size(); ++i) {
      if (static_cast<int>(i) == index - 1) continue;
      EXPECT_FALSE(gm->TrasformerPlayers[i]->activeSelf()) << name << " " << i;
    }
    auto* view = rig->GetComponent<HeroCamera>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->enabled()) << name << ": switched on with the briefing's button";
    EXPECT_TRUE(view->hasHeadBone()) << name;

    // Drive forward for a second: it runs along its heading and the camera keeps up.
    auto* steer = rig->GetComponent<TankSteering>();
    ASSERT_NE(steer, nullptr);
    const Vec3 before = rig->transform()->position();
    const Vec3 heading = rig->transform()->forward();
    Input::SetAxis("Vertical", 1.f);
    Run(60);
    Input::SetAxis("Vertical", 0.f);
    const Vec3 moved = rig->transform()->position() - before;
    // The dot product with the heading taken before the drive counts forward progress alone:
    // sliding sideways adds nothing and reversing counts against it. The 0.6 leaves room for a rig
    // that needs part of the second to reach runSpeed.
    EXPECT_GT(glm::dot(moved, heading), 0.6f * steer->runSpeed) << name;
    // The distance is bounded on both sides. The upper bound catches a camera left behind, and the
    // lower one catches a camera sitting inside the creature.
    const float camDistance = glm::distance(gm->TransformerCamera->transform()->position(), rig->transform()->position());
    EXPECT_LT(camDistance, view->maxDistance + view->heroHeight + 1.f) << name;
    EXPECT_GT(camDistance, 1.f) << name;
    EXPECT_EQ(Errors(), "") << name;
    ++index;
  }
}

// Runs all five creatures through a single scene, moving them by hand between the lake and the
// street. The overlay is checked dry, wet and dry again, so a tint that sticks after leaving fails
// as surely as one that never appears.
TEST_F(CreatureRigsTest, TheLakeTintsTheViewOfEveryCreatureWhileItIsInIt) {
  Play(kFirstCreature);
  GameObject* canvas = GameObject::FindWithTag("Canvas");
  ASSERT_NE(canvas, nullptr);
  GameObject* overlay = canvas->transform()->GetChild(0)->gameObject();
  GameObject* water = GameObject::FindWithTag("waterplane");
  ASSERT_NE(water, nullptr);
  const Vec3 lake = water->transform()->position();
  for (int rig = kFirstCreature; rig < kFirstCreature + 5; ++rig) {
    GameObject* creature = gm->TrasformerPlayers[static_cast<size_t>(rig - 1)].get();
    creature->SetActive(true);  // one at a time, as if chosen
    Run(2);
    EXPECT_FALSE(overlay->activeSelf()) << creature->name();
    creature->transform()->setPosition(lake + Vec3(0.f, 0.5f, 0.f));
    Run(5);
    EXPECT_TRUE(overlay->activeSelf()) << creature->name();
    creature->transform()->setPosition({0.f, 0.5f, -60.f});  // back on the street
    Run(5);
    EXPECT_FALSE(overlay->activeSelf()) << creature->name();
    if (auto* shark = creature->GetComponent<FlyingSharkWaterScript>()) {
      EXPECT_EQ(shark->waterLayer1.get(), overlay) << "found as the first child of the \"Canvas\" root";
    }
    // The creature goes off before the next one comes on. Otherwise two rigs would be active
    // together, and the overlay's state could no longer be put down to the one being checked.
    creature->SetActive(false);
  }
}

TEST_F(CreatureRigsTest, FlyingCarsAreMarkedAsThePlayersPlanes) {
  Play(1);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(gm->FlyingCars.empty());
  for (const auto& plane : gm->FlyingCars) EXPECT_NE(plane->GetComponent<Plane_Player>(), nullptr) << plane->name();
}

}  // namespace
