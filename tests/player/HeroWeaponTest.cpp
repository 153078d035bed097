/*
 * Checks how HeroWeapon gathers the launchers of its rig, keeps one of them in hand and fires it,
 * and how the CallFire button reaches it. The fixture builds a robot with three launchers; the
 * tests then change fields, button states or parts of the rig, step frames with Run and read back
 * shot counts and active flags. The number of Run calls matters, because a button press read in
 * one frame shoots from the next. The tests share the static HeroWeapon::Instance, which the
 * fixture clears on teardown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/kits/Projectile.h"
#include "platform/kits/WeaponLauncher.h"
#include "player/CallFire.h"
#include "player/HeroWeapon.h"
#include "support/TestWorld.h"

using namespace sf;

namespace {

class HeroWeaponTest : public test::WorldTest {
protected:
  // A robot with a gun in each hand and a rocket pod on its back, in that hierarchy order.
  HeroWeaponTest() {
    round = world->CreateTemplate("Round");
    round->AddComponent<Projectile>()->speed = 0.f;
    robot = world->Create("Robot");
    GameObject* hands = world->Create("Hands", robot);
    Launcher("LeftGun", hands);
    Launcher("RightGun", hands);
    Launcher("Rockets", robot);
    // The set goes on after the launchers exist, because it collects them as it is added; a
    // launcher created later would be missing from WeaponLists.
    set = robot->AddComponent<HeroWeapon>();
    set->TargetTag = {"RoboEnemy", "FlyEnemy"};
  }
  // The instance is static and outlives the world, so without this a set from one test could still
  // be seen by the next.
  ~HeroWeaponTest() override { HeroWeapon::Instance = nullptr; }
  WeaponLauncher* Launcher(const char* name, GameObject* parent) {
    auto* l = world->Create(name, parent)->AddComponent<WeaponLauncher>();
    l->projectileTemplate = round;
    l->infiniteAmmo = true;
    l->fireRate = 0.f;  // the set asks every frame; here every ask is a shot
    return l;
  }
  WeaponLauncher* W(int i) const { return set->WeaponLists[static_cast<size_t>(i)].get(); }
  // A gone launcher counts as -1, so the positions still match the weapon indices and a lost
  // weapon cannot pass for one that has fired nothing.
  std::vector<int> Shots() const {
    std::vector<int> out;
    for (const auto& w : set->WeaponLists) out.push_back(w ? w->shotsFired() : -1);
    return out;
  }
  std::vector<bool> Active() const {
    std::vector<bool> out;
    for (const auto& w : set->WeaponLists) out.push_back(w && w->active);
    return out;
  }
  GameObject* round = nullptr;
  GameObject* robot = nullptr;
  HeroWeapon* set = nullptr;
};

TEST_F(HeroWeaponTest, CollectsTheRigsLaunchersInHierarchyOrderAndHandsThemTagsAndCrosshair) {
  // Asserted before the first Run: the list is filled when the component is added, not at start.
  ASSERT_EQ(set->WeaponLists.size(), 3u);
  EXPECT_EQ(W(0)->name(), "LeftGun");
  EXPECT_EQ(W(1)->name(), "RightGun");
  EXPECT_EQ(W(2)->name(), "Rockets");
  set->ShowCrosshair = true;
  set->TargetTag = {"RoboEnemy"};  // changed after creation: start hands out the new tags
  Run();
  EXPECT_EQ(HeroWeapon::Instance.get(), set);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(W(i)->targetTags, std::vector<std::string>{"RoboEnemy"});
    EXPECT_TRUE(W(i)->showCrosshair);
  }
  EXPECT_EQ(Active(), (std::vector<bool>{true, false, false}));
}

TEST_F(HeroWeaponTest, ARigSwitchedOnLaterFindsItsLaunchersButNotThoseOfSwitchedOffParts) {
  // Built switched off, as the scene keeps the rigs that are not chosen; the spare pod is off.
  GameObject* rig = world->Create("SpareRobot");
  rig->SetActive(false);
  GameObject* arm = world->Create("Arm", rig);
  Launcher("ArmGun", arm);
  GameObject* pod = world->Create("Pod", rig);
  Launcher("PodGun", pod);
  // The pod is switched off by itself, so it stays off when the rig goes on and PodGun is left out
  // of the list.
  pod->SetActive(false);
  HeroWeapon* spare = rig->AddComponent<HeroWeapon>();
  EXPECT_TRUE(spare->WeaponLists.empty()) << "nothing is collected before the rig is first switched on";
  rig->SetActive(true);
  ASSERT_EQ(spare->WeaponLists.size(), 1u);
  EXPECT_EQ(spare->WeaponLists[0]->name(), "ArmGun");
}

TEST_F(HeroWeaponTest, SwitchCyclesThroughEveryWeaponAndOnlyTheOneInHandIsActive) {
  Run();
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    set->SwitchWeapon();
    seen.push_back(set->CurrentWeapon);
  }
  // From index 0 with three weapons, four switches give 1, 2, back round to 0, then 1.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
  // The frame brings the active flags in line with the new index before they are read.
  Run();
  EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(set->GetCurrentWeapon(), W(1));
}

TEST_F(HeroWeaponTest, AnIndexOutsideTheListOrAGoneLauncherMeansNoWeaponInHand) {
  Run();
  // With fire held on, a valid index would shoot in every frame, so unchanged counts show that the
  // bad index stopped it.
  set->fire = true;
  struct Case {
    int index;
    const char* why;
  };
  for (const Case& c : {Case{-1, "negative"}, Case{-7, "far below"}, Case{3, "one past the end"}}) {
    set->CurrentWeapon = c.index;
    const std::vector<int> before = Shots();
    Run(3);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false})) << c.why;
    EXPECT_EQ(Shots(), before) << c.why;
    EXPECT_EQ(set->GetCurrentWeapon(), nullptr) << c.why;
    // The direct call does not wait for a frame or the fire flag, so it needs its own check
    // against a bad index.
    set->LaunchWeapon();
    EXPECT_EQ(Shots(), before) << c.why;
  }
  set->LaunchWeapon(5);
  EXPECT_EQ(set->CurrentWeapon, 5) << "the index is stored even though nothing fires";

  set->CurrentWeapon = 1;
  Destroy(W(1)->gameObject());
  // The weapon in hand is gone and no other takes its place by itself; it takes a switch to get
  // one.
  Run(2);
  EXPECT_EQ(set->GetCurrentWeapon(), nullptr);
  EXPECT_EQ(Active(), (std::vector<bool>{false, false, false}));
  // The destroyed launcher keeps its slot as an empty entry, so the list still has three positions
  // and the switch goes from 1 to 2.
  set->SwitchWeapon();
  Run();
  EXPECT_EQ(Active(), (std::vector<bool>{false, false, true})) << "gone entries are skipped, the rest still work";
}

// Count over the whole press: 0 shots in the press frame, 4 in the held frames, 1 more in the
// release frame, then none, which makes 5.
TEST_F(HeroWeaponTest, Fire1PressFiresFromTheNextFrameEveryFrameUntilReleased) {
  Run();
  Input::SetButton("Fire1", true);
  Run();
  EXPECT_TRUE(set->fire);
  EXPECT_EQ(Shots(), (std::vector<int>{0, 0, 0})) << "the press frame sets fire after the firing step";
  Run(4);
  EXPECT_EQ(Shots(), (std::vector<int>{4, 0, 0})) << "held: one ask per frame";
  Input::SetButton("Fire1", false);
  Run();
  EXPECT_FALSE(set->fire);
  EXPECT_EQ(Shots(), (std::vector<int>{5, 0, 0})) << "the release frame still fires before it clears";
  Run(3);
  EXPECT_EQ(Shots(), (std::vector<int>{5, 0, 0}));
}

TEST_F(HeroWeaponTest, PressAndReleaseInOneFrameLeaveFireCleared) {
  set->fire = false;
  // The arguments are the pressed and released edges of one frame. Release wins when both are set;
  // otherwise a quick tap would leave the weapon firing.
  set->ApplyFireButton(true, true);
  EXPECT_FALSE(set->fire);
  set->fire = true;
  set->ApplyFireButton(false, false);
  EXPECT_TRUE(set->fire) << "no edge: the button's state stays";
}

TEST_F(HeroWeaponTest, FireButtonDrivesTheSetThatStartedLast) {
  GameObject* other = world->Create("OtherRobot");
  Launcher("Gun", other);
  HeroWeapon* second = other->AddComponent<HeroWeapon>();
  GameObject* button = world->Create("FireButton");
  CallFire* call = button->AddComponent<CallFire>();
  // Both sets start in this frame, the new one after the fixture's, so the new one ends up as the
  // instance.
  Run();
  ASSERT_EQ(HeroWeapon::Instance.get(), second);
  // The handler is found by its name, and the count of 1 shows that one component answered.
  EXPECT_TRUE(button->SendMessage("StartShot") == 1);
  EXPECT_TRUE(second->fire);
  EXPECT_FALSE(set->fire);
  // The message set fire between frames, so the next frame already shoots: two frames, two shots,
  // without the frame a button press loses.
  Run(2);
  EXPECT_EQ(second->WeaponLists[0]->shotsFired(), 2);
  call->StopShot();
  EXPECT_FALSE(second->fire);

  // With its set destroyed the instance is empty and does not fall back to the first robot, whose
  // fire flag must stay false.
  Destroy(other);
  Run();
  call->StartShot();  // no set left: nothing to do, nothing breaks
  EXPECT_FALSE(set->fire);
}

TEST_F(HeroWeaponTest, ARigWithoutLaunchersKeepsTheListTheSceneSet) {
  GameObject* pod = world->Create("Pod");
  WeaponLauncher* outside = Launcher("OutsideGun", pod);
  GameObject* bare = world->CreateTemplate("BareRobot");
  HeroWeapon* tmpl = bare->AddComponent<HeroWeapon>();
  // The list is set on the template, so the copy brings it along. The copy has no launchers of its
  // own, and finding none must not empty the list.
  tmpl->WeaponLists = {outside};
  GameObject* copy = world->Instantiate(bare);
  HeroWeapon* live = copy->GetComponent<HeroWeapon>();
  ASSERT_EQ(live->WeaponLists.size(), 1u);
  EXPECT_EQ(live->WeaponLists[0].get(), outside);
  live->fire = true;
  Run(3);
  EXPECT_TRUE(outside->active);
  EXPECT_EQ(outside->shotsFired(), 3);
}

}  // namespace
