/*
 * Drives on-screen touch zones with a made-up pointer and reads the result back through Input, as
 * game code would. The fixture lays four zones in a row on one canvas, the last acting as a key
 * and the first as a stick. Frame feeds one pointer state to the UI and steps the world; an extra
 * Run usually follows before Input is read.
 */
#include <gtest/gtest.h>

#include "platform/input/TouchController.h"
#include "platform/input/TouchZone.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

class TouchZoneTest : public test::WorldTest {
protected:
  void SetUp() override {
    GameObject* canvas = UiFactory::CreateCanvas(*world, "Canvas");
    GameObject* layer = world->Create("TransGamePlay", canvas);
    controller = layer->AddComponent<TouchController>();
    for (int i = 0; i < 4; ++i) {
      // Zone i starts at x = 100 + 150i and is 120 wide, so its middle is at 160 + 150i; Centre
      // must be changed along with these numbers.
      Image* img = UiFactory::CreatePanel(layer, "Zone" + std::to_string(i), {100.f + 150.f * i, 500.f, 120.f, 120.f},
                                          {1.f, 1.f, 1.f, 0.5f});
      controller->zones.push_back(img->gameObject()->AddComponent<TouchZone>());
    }
    transform = controller->zones[3];
    transform->key = KeyCode::E;
    stick = controller->zones[0];
    stick->axisX = "Horizontal";
    stick->axisY = "Vertical";
  }
  // One frame with the pointer as given, then the world steps.
  void Frame(Vec2 at, bool down, bool held, bool up) {
    // The list itself is not looked at; the pointer is handled after it is built and before the
    // world steps.
    UiDrawList list;
    UiSystem::Of(*world).BuildDrawList(list);
    UiSystem::Of(*world).ProcessPointer({true, at, down, held, up, 0.f});
    Run(1);
  }
  Vec2 Centre(int i) const { return {160.f + 150.f * i, 560.f}; }
  TouchController* controller = nullptr;
  Ref<TouchZone> transform, stick;
};

TEST_F(TouchZoneTest, HoldingAZoneEmulatesItsKeyUntilReleasedOrSwitchedOff) {
  Frame(Centre(3), true, true, false);
  Run(1);
  EXPECT_TRUE(Input::GetKey(KeyCode::E));
  Frame(Centre(3), false, false, true);
  Run(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::E));

  // Set before the press, so the zone is held but drives no key. Switching it on again below needs
  // no new press.
  controller->SetKeyEmulation(3, false);
  Frame(Centre(3), true, true, false);
  Run(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::E)) << "emulation off: the press holds no key";
  controller->SetKeyEmulation(3, true);
  Run(1);
  EXPECT_TRUE(Input::GetKey(KeyCode::E)) << "switched back on while still held";
}

TEST_F(TouchZoneTest, HiddenZonesTakeNoPressAndAClickTapsForOneFrame) {
  controller->HideAll();
  Frame(Centre(3), true, true, false);
  Run(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::E));
  // Lets go before the zone is shown, so the click that follows starts with no pointer held.
  Frame(Centre(3), false, false, true);

  controller->ShowZone(3);
  ASSERT_TRUE(world->Click("Canvas/TransGamePlay/Zone3"));
  int downFrames = 0, heldFrames = 0;
  // Sums over four frames because the tap must last exactly one of them, whichever it is.
  for (int i = 0; i < 4; ++i) {
    Run(1);
    downFrames += Input::GetKeyDown(KeyCode::E);
    heldFrames += Input::GetKey(KeyCode::E);
  }
  EXPECT_EQ(downFrames, 1);
  EXPECT_EQ(heldFrames, 1);
  EXPECT_EQ(controller->Zone(9), nullptr);
}

TEST_F(TouchZoneTest, StickZoneSetsAxesFromTheDragAndCentresOnRelease) {
  Frame(Centre(0), true, true, false);
  // 40 across gives 0.5, so full deflection is 80. Vertical is cut to 1 on its own: shortening the
  // whole drag to the rim would leave only about 0.2 across. Screen y grows downward, hence the
  // minus for up.
  Frame(Centre(0) + Vec2(40.f, -200.f), false, true, false);  // right a half, up past the rim
  Run(1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 1.f, 1e-4f);
  Frame(Centre(0) + Vec2(40.f, -200.f), false, false, true);
  Run(1);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
}

}  // namespace
}  // namespace sf
